/*
 * Reads a form description from Qt's resource system under the :/forms/ prefix, returning nullopt
 * when no such resource opens.
 */
#include "platform/classes/formresource.h"

#include <QFile>

namespace vxclasses {

std::optional<std::string> FindFormResource(const std::string& ResourceName)
{
    QFile File(QStringLiteral(":/forms/") + QString::fromStdString(ResourceName));
    if (!File.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The bytes are returned undecoded.
    return File.readAll().toStdString();
}

} // namespace vxclasses
