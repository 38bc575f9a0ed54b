#include "places/places.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "places/fold.h"
#include "places/place_list.h"
#include "places/search_index.h"

namespace korvilen::places {
namespace {

using detail::FormerName;
using Key = detail::SearchIndex::Key;

// The words of a folded text, longest first: matched in this order each
// takes the first free word it begins, and no later (shorter) query word can
// need that word more, since a shorter word beginning the same place word is
// a beginning of the longer one and so fits every word the longer one fits.
std::vector<std::string_view> WordsLongestFirst(std::string_view folded) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < folded.size()) {
        std::size_t end = folded.find(' ', start);
        if (end == std::string_view::npos) end = folded.size();
        words.push_back(folded.substr(start, end - start));
        start = end + 1;
    }
    std::stable_sort(words.begin(), words.end(),
                     [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    return words;
}

// Whether each query word begins a word of `text` (folded) of its own, so that
// "Нижний Н" finds "Нижний Новгород" and not "Нижний Тагил".
bool EachBeginsAWord(std::span<const std::string_view> query, std::string_view text) {
    // A place has a dozen words at most; words beyond 64 are never reached.
    std::array<std::string_view, 64> words;
    std::size_t count = 0;
    std::size_t start = 0;
    while (start < text.size() && count < words.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        words[count++] = text.substr(start, end - start);
        start = end + 1;
    }
    std::uint64_t taken = 0;
    for (const std::string_view q : query) {
        std::size_t k = 0;
        while (k < count && ((taken >> k & 1) != 0 || !words[k].starts_with(q))) ++k;
        if (k == count) return false;
        taken |= std::uint64_t{1} << k;
    }
    return true;
}

// A query as typed: the name, and after a comma the region and country; from
// an em dash on, the coordinates of a described place, which are ignored.
class Query {
public:
    explicit Query(std::string_view text) {
        text = text.substr(0, text.find("\u2014"));
        const std::size_t comma = text.find(',');
        name_ = FoldForSearch(text.substr(0, comma));
        if (comma != std::string_view::npos) area_ = FoldForSearch(text.substr(comma + 1));
        nameWords_ = WordsLongestFirst(name_);
        areaWords_ = WordsLongestFirst(area_);
    }
    // The word lists point into the strings.
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const std::string& Name() const noexcept { return name_; }
    std::span<const std::string_view> NameWords() const noexcept { return nameWords_; }
    bool InArea(const Key& k) const { return EachBeginsAWord(areaWords_, k.area); }

private:
    std::string name_;
    std::string area_;
    std::vector<std::string_view> nameWords_;
    std::vector<std::string_view> areaWords_;
};

bool HasFormerName(const Key& k, const std::string& name) {
    return std::find(k.former.begin(), k.former.end(), name) != k.former.end();
}

// "53°12′ с. ш.": whole minutes, rounded.
void AppendCoordinate(std::string& out, double degrees, std::string_view positive, std::string_view negative) {
    if (!std::isfinite(degrees) || std::fabs(degrees) > 360) {
        out += '?';
        return;
    }
    const long minutes = std::lround(std::fabs(degrees) * 60);
    out += std::to_string(minutes / 60);
    out += "\u00B0";
    if (minutes % 60 < 10) out += '0';
    out += std::to_string(minutes % 60);
    out += "\u2032 ";
    out += degrees < 0 && minutes != 0 ? negative : positive;
}

// The search keys are built once, at the first search: 3 to 5 ms of CPU for
// the whole list (bench/places_bench.cpp, BM_BuildSearchIndex). A plain scan
// over them then answers a keystroke in under a millisecond (BM_SearchPlaces)
// and a whole name in about a microsecond (BM_PlacesNamed), far inside the
// 16 ms of a frame, so no prefix index is kept.
const detail::SearchIndex& PackagedIndex() {
    static const detail::SearchIndex index(detail::PlaceList(), detail::FormerNameList());
    return index;
}

}  // namespace

namespace detail {

SearchIndex::SearchIndex(std::span<const Place> places, std::span<const FormerName> former)
    : places_(places), keys_(places.size()) {
    for (std::size_t i = 0; i < places.size(); ++i) {
        Key& k = keys_[i];
        k.name = FoldForSearch(places[i].name);
        k.latin = FoldForSearch(places[i].latinName);
        // A Latin query also finds the Russian name spelled in Latin letters:
        // "Kharkov" finds Kharkiv, "Ekaterinburg" Yekaterinburg.
        k.spelled = TransliterateFolded(k.name);
        k.words = k.name + ' ' + k.latin;
        if (k.spelled != k.name && k.spelled != k.latin) {
            k.words += ' ';
            k.words += k.spelled;
        }
        std::string area(places[i].region);
        area += ' ';
        area += places[i].country;
        k.area = FoldForSearch(area);
    }
    for (const FormerName& f : former) {
        if (f.place >= keys_.size()) continue;
        Key& k = keys_[f.place];
        k.former.push_back(FoldForSearch(f.name));
        k.words += ' ';
        k.words += k.former.back();
    }
    // The keys are complete: views into them stay valid from here on.
    names_.reserve(3 * keys_.size() + former.size());
    const std::hash<std::string_view> hash;
    for (std::uint32_t i = 0; i < keys_.size(); ++i) {
        const Key& k = keys_[i];
        names_.push_back({hash(k.name), i, false, k.name});
        if (k.latin != k.name) names_.push_back({hash(k.latin), i, false, k.latin});
        if (k.spelled != k.name && k.spelled != k.latin)
            names_.push_back({hash(k.spelled), i, false, k.spelled});
        for (const std::string& f : k.former) names_.push_back({hash(f), i, true, f});
    }
    std::sort(names_.begin(), names_.end(), [](const Name& a, const Name& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.place < b.place;
    });
}

std::vector<const Place*> SearchIndex::Search(std::string_view query, std::size_t limit) const {
    const Query q(query);
    if (limit == 0 || q.NameWords().empty()) return {};
    std::vector<const Place*> whole, former, rest;
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const Key& k = keys_[i];
        if (!q.InArea(k)) continue;
        if (k.name == q.Name() || k.latin == q.Name() || k.spelled == q.Name()) {
            whole.push_back(&places_[i]);
        } else if (HasFormerName(k, q.Name())) {
            former.push_back(&places_[i]);
        } else if (rest.size() < limit && EachBeginsAWord(q.NameWords(), k.words)) {
            rest.push_back(&places_[i]);
        }
    }
    whole.insert(whole.end(), former.begin(), former.end());
    whole.insert(whole.end(), rest.begin(), rest.end());
    if (whole.size() > limit) whole.resize(limit);
    return whole;
}

std::vector<const Place*> SearchIndex::Named(std::string_view name) const {
    const Query q(name);
    if (q.Name().empty()) return {};
    struct ByHash {
        bool operator()(const Name& n, std::size_t h) const { return n.hash < h; }
        bool operator()(std::size_t h, const Name& n) const { return h < n.hash; }
    };
    const auto [first, last] =
        std::equal_range(names_.begin(), names_.end(), std::hash<std::string_view>{}(q.Name()), ByHash{});
    std::vector<std::uint32_t> current, former;
    for (auto it = first; it != last; ++it) {
        if (it->name != q.Name() || !q.InArea(keys_[it->place])) continue;
        (it->former ? former : current).push_back(it->place);
    }
    std::vector<std::uint32_t>& chosen = current.empty() ? former : current;
    // In the list's order, each place once (a Russian and a Latin name may
    // both match, or two former names fold alike).
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    std::vector<const Place*> found;
    for (const std::uint32_t i : chosen) found.push_back(&places_[i]);
    return found;
}

}  // namespace detail

std::span<const Place> AllPlaces() noexcept { return detail::PlaceList(); }

std::vector<const Place*> SearchPlaces(std::string_view query, std::size_t limit) {
    return PackagedIndex().Search(query, limit);
}

std::vector<const Place*> PlacesNamed(std::string_view name) { return PackagedIndex().Named(name); }

std::string DescribePlace(const Place& p) {
    std::string out(p.name);
    if (!p.region.empty() && p.region != p.name) {
        out += ", ";
        out += p.region;
    }
    if (!p.country.empty() && p.country != p.name) {
        out += ", ";
        out += p.country;
    }
    out += " \u2014 ";
    AppendCoordinate(out, p.latitude, "с. ш.", "ю. ш.");
    out += ", ";
    AppendCoordinate(out, p.longitude, "в. д.", "з. д.");
    return out;
}

std::vector<std::string_view> FormerNames(const Place& p) {
    const std::span<const Place> places = detail::PlaceList();
    std::vector<std::string_view> names;
    // Only a place of the list has former names; a caller's own has none.
    const std::less<const Place*> before;
    if (before(&p, places.data()) || !before(&p, places.data() + places.size())) return names;
    const auto index = static_cast<std::uint32_t>(&p - places.data());
    const std::span<const FormerName> all = detail::FormerNameList();
    const auto first = std::lower_bound(all.begin(), all.end(), index,
                                        [](const FormerName& f, std::uint32_t i) { return f.place < i; });
    for (auto it = first; it != all.end() && it->place == index; ++it) names.push_back(it->name);
    return names;
}

}  // namespace korvilen::places
