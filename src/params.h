// The cat's whole care state as one plain record, its display snapshot, and its two outside
// forms: the printed progress block and the state_params object of the save document.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "consts.h"
#include "item.h"

// Every field of the record but its items: all that a step reads of the record it started
// from, and cheap to copy.
struct CareValues {
    FurnitureKind act;  // the press handed to the latest step
    StateKind stt;      // current activity
    double stm;         // stamina, 0..1
    double hlt;         // health, 0..1
    double cct;         // concentration, 0..1
    double ext;         // game seconds since the last press
    double idt;         // idle timer
    double mxt;         // synthesizing timer
    double rdt;         // reading timer
    double slt;         // sleeping timer
    double clt;         // game seconds since the last sale
    double skl;         // skill
    double mny;         // money
};

class Params : public CareValues {
  public:
    std::vector<Item> itm;  // unsold items, oldest first
    // The stored members this version does not know (a newer version's), in their stored
    // order: written back after the known ones, unchanged. Nothing when there were none.
    std::shared_ptr<const nlohmann::ordered_json> unknown_members;

    Params() { reset(); }

    void reset();
    Params copy() const { return *this; }

    double cha() const { return capped_chaoticity(itm.empty(), chaoticity_sum(itm)); }
    double skill_scale() const { return 0.01 * skl; }

    std::string str() const;
    nlohmann::ordered_json dict() const;

    // The items' chaoticity summed oldest first, uncapped. One more item adds its own share to
    // this sum, which gives the very same number as summing again.
    static double chaoticity_sum(const std::vector<Item>& items);
    // The record's chaoticity from that sum: capped at 1, and 0 without items.
    static double capped_chaoticity(bool no_items, double sum) {
        return no_items ? 0.0 : std::min(1.0, sum);
    }

    // Fills the record from a stored state_params object. An absent or empty object changes
    // nothing; numbers and item qualities are taken as stored. A member of the wrong type or
    // outside its enumeration keeps the field's value, and an item that is not a [kind,
    // quality] pair with a known kind is skipped. Returns false when anything stored was
    // replaced or left out that way, so the stored copy can be kept.
    bool load(const std::optional<nlohmann::ordered_json>& stored);

  private:
    bool load_items(const nlohmann::ordered_json& stored);
    void keep_unknown_members(const nlohmann::ordered_json& stored);
};

// The six values the displays read, taken once from a record.
struct PublicParams {
    double stamina;
    double health;
    double concentration;
    double chaoticity;
    double money;
    double skill;

    explicit PublicParams(const Params& params);
};
