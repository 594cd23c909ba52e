/*
 * Looks up each class-library text through the installed translator under "lclstrconsts." plus the
 * text's name, falling back to the built-in text.
 */
#include "platform/forms/resourcestrings.h"

namespace {

vxforms::TextTranslator& Translator()
{
    // A function-local static, so it exists before its first use, however early that is.
    static vxforms::TextTranslator Instance;
    return Instance;
}

std::string ResourceString(const char* Name, const char* BuiltIn)
{
    // An empty translator, or one that returns no text, leaves the built-in text in place.
    if (Translator())
        if (std::optional<std::string> Translated =
                Translator()(std::string("lclstrconsts.") + Name, BuiltIn))
            return *Translated;
    return BuiltIn;
}

} // namespace

std::string rsMbOK()
{
    return ResourceString("rsmbok", "确定(&O)");
}
std::string rsMbAbort()
{
    return ResourceString("rsmbabort", "中止");
}
std::string rsMbYes()
{
    return ResourceString("rsmbyes", "是(&Y)");
}
std::string rsMbNo()
{
    return ResourceString("rsmbno", "否(&N)");
}

namespace vxforms {

void SetResourceStringTranslator(TextTranslator Translator_)
{
    Translator() = std::move(Translator_);
}

} // namespace vxforms
