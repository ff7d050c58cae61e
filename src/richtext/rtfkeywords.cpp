/*
 * Looks up RTF control words by name in a map that is built once, on the first call, from the
 * constant entry list expanded from MW_RTF_KEYWORDS. Its string_view keys refer to string
 * literals, so they stay valid. A name that is not found returns a static default entry, whose
 * word and kind are Unknown.
 */
#include "richtext/rtfkeywords.h"

#include <unordered_map>

namespace {

struct Entry
{
    std::string_view name;
    RtfKeyword keyword;
};

constexpr Entry kEntries[] = {
#define MW_RTF_WORD_ENTRY(name, kind, value) {#name, {RtfWord::kw_##name, RtfWordKind::kind, value}},
    MW_RTF_KEYWORDS(MW_RTF_WORD_ENTRY)
#undef MW_RTF_WORD_ENTRY
};

} // namespace

const RtfKeyword& RtfKeywordOf(std::string_view name)
{
    static const std::unordered_map<std::string_view, RtfKeyword> map = [] {
        std::unordered_map<std::string_view, RtfKeyword> entries;
        for (const Entry& entry : kEntries)
            entries.emplace(entry.name, entry.keyword);
        return entries;
    }();
    static const RtfKeyword unknown;
    const auto it = map.find(name);
    return it == map.end() ? unknown : it->second;
}
