/*
 * A one-column Qt tree widget with its header hidden and expand controls on its root items.
 */
#include "platform/controls/treeview.h"

#include "platform/classes/classregistry.h"

#include <QTreeWidget>

static vxclasses::ComponentClassRegistration<TTreeView> RegisterTTreeView("TTreeView");

TTreeView::TTreeView(TComponent* AOwner) : TControl(AOwner, new QTreeWidget)
{
    QTreeWidget& Tree = TreeWidget();
    Tree.setColumnCount(1);
    Tree.setHeaderHidden(true);
    Tree.setRootIsDecorated(true);
    Tree.setItemsExpandable(true);
}

QTreeWidget& TTreeView::TreeWidget() const
{
    // The cast is valid because the constructor always passes a QTreeWidget.
    return *static_cast<QTreeWidget*>(Widget());
}
