#pragma once

class BikeRiderData;
class ConfigData;

// What the parts of Device read and write of it: whether the unit answers, its firmware
// generation and the two mirrors the connection manager fills. Device implements it; the parts
// include this header rather than Device's, so that the owner and its parts do not include each
// other.
class UnitLink
{
public:
    virtual bool connected() const = 0;
    virtual void setConnected(bool connected) = 0;
    // A RunInformations_NS::FwVersion value.
    virtual int fwVersion_E() const = 0;
    virtual void setFwVersion_E(int version) = 0;
    virtual ConfigData *confData() const = 0;
    virtual BikeRiderData *bikeRiderData() const = 0;

protected:
    ~UnitLink() = default;
};
