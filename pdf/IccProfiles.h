#pragma once

#include <QByteArray>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <utility>

// The colour profiles of one document, each stored once however many pages carry it:
// a camera's photos all carry the same one.
class IccProfiles {
public:
    explicit IccProfiles(QPDF& document) : document_(document) {}

    // The colour space [/ICCBased profile] for data of that many components, its
    // profile stream shared with every other page of the same profile.
    QPDFObjectHandle ColourSpace(const QByteArray& profile, int components);

private:
    QPDF& document_;
    std::map<std::pair<int, QByteArray>, QPDFObjectHandle> streams_;
};

// The device colour space of data with that many components.
const char* DeviceColourSpace(int components);
