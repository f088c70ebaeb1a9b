#pragma once

#include "source/c/ovhw/ExPatHandler.h"
#include "xmldom/UniqueExpatParser.h"

#include <expat.h>

#include <exception>

namespace ovhw {

// What the callbacks of one parser share: the handler and the first exception a handler threw.
// No exception unwinds through expat: a callback that catches one records it here and stops
// the parser, and the callbacks after it do nothing.
struct ExpatCallbackState {
    ExPatHandler* handler;
    std::exception_ptr failure;
};

// A parser for UTF-8 input (an encoding named in the document is not used) whose callbacks
// decode their texts (a four-byte sequence into its surrogate pair) and call the handler of the
// state. Null when expat cannot make one.
qx::px::xml::UniqueExpatParser CreateExpatParser(ExpatCallbackState& state);

} // namespace ovhw
