#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

// Types the collector tests register in the process registry.
namespace CollectorFixture {

// An abstract item component, as gameplay's item base is.
class ItemBase : public Platform::Component {
  public:
    virtual int Worth() const = 0;
};

class Coin : public ItemBase {
  public:
    int Worth() const override { return 1; }
};

// A plain settings object.
class Note : public Platform::Object {};

}  // namespace CollectorFixture
