#pragma once

#include <functional>
#include <optional>
#include <string>

// The class library's own texts, which a translation under the base name "lclstrconsts"
// can replace. Each is looked up by its name, e.g. "lclstrconsts.rsmbyes", or by its text.
std::string rsMbOK();
std::string rsMbAbort();
std::string rsMbYes();
std::string rsMbNo();

namespace vxforms {

using TextTranslator = std::function<std::optional<std::string>(const std::string& Context,
                                                                const std::string& Original)>;
// Replaces the texts above from now on; an empty translator restores the built-in ones.
void SetResourceStringTranslator(TextTranslator Translator);

} // namespace vxforms
