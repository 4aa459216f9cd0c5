#pragma once

#include "Kestrow/Services/CaptureResult.hpp"
#include "VozudOzev/Model/Table.hpp"

#include <QString>

#include <optional>

namespace Kestrow {

// One capture as asked for, carried from the hot key or menu item to the table's end.
struct CaptureRequest {
    enum class Kind {
        normal,    // the result window opens
        quick,     // copied when no cell needs eyes, else the window opens with why
        nextPart,  // stitched under `base` in a new window
    };
    Kind kind = Kind::normal;
    // The application in front when the capture began, or the file's name; none for the
    // clipboard and for a next part.
    std::optional<QString> sourceName;
    // A next part only: the window's current table, and the capture that window shows.
    VozudOzev::Table base;
    CaptureResult extends;

    static CaptureRequest normal() { return {}; }
    static CaptureRequest quick()
    {
        CaptureRequest request;
        request.kind = Kind::quick;
        return request;
    }
    static CaptureRequest nextPart(VozudOzev::Table base, CaptureResult extends)
    {
        CaptureRequest request;
        request.kind = Kind::nextPart;
        request.base = std::move(base);
        request.extends = std::move(extends);
        return request;
    }
};

}  // namespace Kestrow
