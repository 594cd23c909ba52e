#pragma once

#include <QImage>

#include <string>

namespace vxcontrols {

// The first image of an .ico file. Uncompressed 32-bit images, the kind our icons are, are
// decoded here; any other kind goes to Qt's image plugins, whose loading the first window
// need not pay for. A null image when the bytes hold none.
QImage ReadIcoImage(const std::string& IcoBytes);

} // namespace vxcontrols
