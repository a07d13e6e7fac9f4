/*
 * Turns the care record into its save object and its printed block, and reads the save object
 * back. dict and load walk the same tables of names and member pointers, so a real field is
 * written and read under one name. load goes on past a bad member and folds every loader's answer
 * into one bool. What it does not recognise, whole members or extra item elements, is held as
 * shared constant JSON that dict writes out again. The chaoticity is written but never read back,
 * since cha() derives it from the items.
 */
#include "params.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "platform/services/log.h"
#include "text_format.h"

using nlohmann::ordered_json;

namespace {

// The pointers are to members of CareValues, where the reals are declared, and they apply to a
// Params through its base.
struct RealField {
    const char* name;
    double CareValues::*field;
};

// The real members of state_params as they are written; cha goes between clt and skl.
constexpr RealField RealsBeforeCha[] = {
    {"stm", &Params::stm}, {"hlt", &Params::hlt}, {"cct", &Params::cct},
    {"ext", &Params::ext}, {"idt", &Params::idt}, {"mxt", &Params::mxt},
    {"rdt", &Params::rdt}, {"slt", &Params::slt}, {"clt", &Params::clt},
};
constexpr RealField RealsAfterCha[] = {{"skl", &Params::skl}, {"mny", &Params::mny}};

// Largest magnitude at which every whole number is exact in a double.
constexpr double ExactWholeLimit = 9007199254740992.0;

// Strings, booleans and null are not numbers here, and an infinity or NaN is refused before it can
// reach the record.
std::optional<double> finite_number(const ordered_json& value) {
    if (!value.is_number()) return std::nullopt;
    const double v = value.get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// A whole number, also when it was stored as a real such as 3.0. Non-negative integers arrive
// unsigned and go through the double check, which also turns away those too large to be exact.
std::optional<long long> whole_number(const ordered_json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    const auto v = finite_number(value);
    // 3.0 passes and gives 3, while 3.5 fails because its floor is 3. The magnitude is checked
    // before the cast, as converting a double outside the range of long long is undefined.
    if (!v || std::floor(*v) != *v || std::fabs(*v) > ExactWholeLimit) return std::nullopt;
    return static_cast<long long>(*v);
}

// Each loader returns false when a present member could not be taken as stored.
template <std::size_t N>
bool load_reals(const ordered_json& stored, const RealField (&fields)[N], Params& params) {
    bool whole = true;
    for (const auto& f : fields) {
        if (const auto it = stored.find(f.name); it != stored.end()) {
            const auto v = finite_number(*it);
            // A refused value leaves its field alone and the loop goes on, so one bad member does
            // not cost the others.
            if (v) params.*f.field = *v;
            whole = whole && v.has_value();
        }
    }
    return whole;
}

// A missing key counts as success and leaves the field as it was. A stored value must pass twice,
// as a whole number and then as a member of E.
template <typename E>
bool load_enum(const ordered_json& stored, const char* key, E& field) {
    const auto it = stored.find(key);
    if (it == stored.end()) return true;
    if (const auto n = whole_number(*it)) {
        if (const auto member = from_value<E>(*n)) {
            field = *member;
            return true;
        }
    }
    return false;
}

// The members dict writes, in its order; anything else stored is a newer version's.
constexpr const char* KnownMembers[] = {"act", "stt", "stm", "hlt", "cct", "ext", "idt", "mxt",
                                        "rdt", "slt", "clt", "cha", "skl", "mny", "itm"};

// cha is on the list although no loader reads it: otherwise a stored one would be kept as unknown
// and written over the freshly computed value.
bool known_member(const std::string& key) {
    return std::any_of(std::begin(KnownMembers), std::end(KnownMembers),
                       [&](const char* known) { return key == known; });
}

// A [kind, quality] pair, perhaps followed by a newer version's elements, which the item keeps.
std::optional<Item> stored_item(const ordered_json& row) {
    if (!row.is_array() || row.size() < 2) return std::nullopt;
    const auto kind_value = whole_number(row[0]);
    const auto quality = finite_number(row[1]);
    if (!kind_value || !quality) return std::nullopt;
    const auto kind = from_value<ItemKind>(*kind_value);
    if (!kind) return std::nullopt;
    Item item = Item::of_raw_quality(*kind, *quality);
    if (row.size() > 2) {
        // Everything from the third element on becomes an array of its own: [k, 0.5, 7, 8] keeps
        // [7, 8].
        item.stored_extra = std::make_shared<const ordered_json>(row.begin() + 2, row.end());
    }
    return item;
}

ordered_json item_row(const Item& item) {
    ordered_json row = ordered_json::array({value_of(item.kind()), item.quality()});
    if (item.stored_extra) {
        // The extras are appended one by one, not as a nested array, so the row has the shape
        // stored_item takes apart.
        for (const auto& element : *item.stored_extra) row.push_back(element);
    }
    return row;
}

std::string piece(const char* name, const std::string& value) {
    return std::string(" ") + name + ": " + value;
}

std::string real_piece(const char* name, double value) {
    return piece(name, text_format::fixed(value, 2));
}

}  // namespace

// The members of CareValues have no initializers and the constructor only calls this, so a field
// added there needs its starting value here.
void Params::reset() {
    act = FurnitureKind::Empty;
    stt = StateKind::Idle;
    stm = 0.8;
    hlt = 1.0;
    cct = 1.0;
    ext = idt = mxt = rdt = slt = clt = 0.0;
    skl = 1.0;
    mny = 100.0;
    itm = std::vector<Item>();
    unknown_members.reset();
}

double Params::chaoticity_sum(const std::vector<Item>& items) {
    double sum = 0.0;
    // Rounding makes a sum of doubles depend on its order, so the walk must stay front to back to
    // agree with a running sum.
    for (const auto& item : items) sum += item.chaoticity();
    return sum;
}

std::string Params::str() const {
    const std::string gap = "  ";
    std::string out = "Params:\n";
    out += piece("act", printable(act)) + gap + piece("stt", printable(stt)) + gap;
    out += real_piece("stm", stm) + gap + real_piece("hlt", hlt) + "\n";
    out += real_piece("cct", cct) + gap + real_piece("ext", ext) + gap + real_piece("idt", idt) +
           gap + real_piece("mxt", mxt) + gap + real_piece("rdt", rdt) + "\n";
    out += real_piece("slt", slt) + gap + real_piece("clt", clt) + gap + real_piece("cha", cha()) +
           gap + real_piece("skl", skl) + gap + real_piece("mny", mny) + "\n";
    out += "[";
    for (const auto& item : itm) out += item.str() + ", ";
    out += "]";
    return out;
}

ordered_json Params::dict() const {
    ordered_json out = ordered_json::object();
    out["act"] = value_of(act);
    out["stt"] = value_of(stt);
    for (const auto& f : RealsBeforeCha) out[f.name] = this->*f.field;
    // Without items the chaoticity is the whole number 0, as an empty sum is.
    out["cha"] = itm.empty() ? ordered_json(0) : ordered_json(cha());
    for (const auto& f : RealsAfterCha) out[f.name] = this->*f.field;
    ordered_json items = ordered_json::array();
    // The JSON value has no reserve of its own, so the array inside it is reached by reference.
    items.get_ref<ordered_json::array_t&>().reserve(itm.size());
    for (const auto& item : itm) items.push_back(item_row(item));
    out["itm"] = std::move(items);
    if (unknown_members) {
        // These keys were filtered through known_member when loaded, so none of them replaces a
        // member written above.
        for (const auto& [key, value] : unknown_members->items()) out[key] = value;
    }
    return out;
}

bool Params::load(const std::optional<ordered_json>& stored) {
    if (!stored) return true;
    if (!stored->is_object()) return false;
    // Returning here keeps the present items; any other object goes on to load_items, which
    // empties the list even when itm is absent.
    if (stored->empty()) return true;
    bool whole = load_enum(*stored, "act", act);
    // The loader stands left of && so that it runs even after an earlier one failed; the other way
    // round, the first bad member would stop the rest from loading.
    whole = load_enum(*stored, "stt", stt) && whole;
    whole = load_reals(*stored, RealsBeforeCha, *this) && whole;
    whole = load_reals(*stored, RealsAfterCha, *this) && whole;
    keep_unknown_members(*stored);
    return load_items(*stored) && whole;
}

void Params::keep_unknown_members(const ordered_json& stored) {
    ordered_json unknown = ordered_json::object();
    for (const auto& [key, value] : stored.items()) {
        if (!known_member(key)) unknown[key] = value;
    }
    // Members kept from an earlier load are dropped even when this object brings none.
    unknown_members.reset();
    if (!unknown.empty())
        unknown_members = std::make_shared<const ordered_json>(std::move(unknown));
}

bool Params::load_items(const ordered_json& stored) {
    itm = std::vector<Item>();
    const auto it = stored.find("itm");
    if (it == stored.end()) return true;
    if (!it->is_array()) return false;
    bool whole = true;
    itm.reserve(it->size());
    for (const auto& pair : *it) {
        auto item = stored_item(pair);
        // A refused row is skipped and the others keep their stored order.
        if (item) itm.push_back(*item);
        whole = whole && item.has_value();
    }
    return whole;
}

// The values are copies, so later changes to the record do not show in them. The chaoticity takes
// a pass over all the items, made once here.
PublicParams::PublicParams(const Params& params)
    : stamina(params.stm),
      health(params.hlt),
      concentration(params.cct),
      chaoticity(params.cha()),
      money(params.mny),
      skill(params.skl) {}
