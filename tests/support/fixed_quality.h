// Every item quality drawn while alive is `value`, so that tests can predict what the care
// rules make.
#pragma once

#include "item.h"

class FixedQuality {
  public:
    explicit FixedQuality(double value) {
        Item::set_quality_source_for_tests([value](double, double) { return value; });
    }
    ~FixedQuality() { Item::set_quality_source_for_tests(nullptr); }
    FixedQuality(const FixedQuality&) = delete;
    FixedQuality& operator=(const FixedQuality&) = delete;
};
