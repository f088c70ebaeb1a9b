/*
 * Connects expat's C callbacks to an ExPatHandler. CreateExpatParser registers the callbacks and
 * stores the shared state as user data; each callback then goes through Guarded, which finds the
 * state by way of the parser and calls the handler. The first exception is kept in the state,
 * where whoever runs the parse must look for it once expat has returned.
 */
#include "source/c/ovhw/ExpatParser.h"

#include "xmldom/HandlerText.h"

#include <cstring>
#include <utility>

namespace ovhw {

namespace {

// Expat's null, as for an absent text, becomes an empty Text.
Text Decode(const XML_Char* text) {
    return text != nullptr ? qx::px::xml::DecodeHandlerText(text, std::strlen(text)) : Text();
}

// Runs one handler call behind a barrier: expat is C code, and an exception must not pass through
// its frames.
template <typename Body>
void Guarded(void* argument, Body body) noexcept {
    const auto parser = static_cast<XML_Parser>(argument);
    auto& state = *static_cast<ExpatCallbackState*>(XML_GetUserData(parser));
    // Expat may still deliver some callbacks after a stop, such as the end of an empty element;
    // they must neither reach the handler nor replace the first failure.
    if (state.failure) {
        return;
    }
    try {
        body(*state.handler);
    } catch (...) {
        state.failure = std::current_exception();
        // XML_FALSE makes the stop final: the parse ends with an error and cannot be resumed.
        XML_StopParser(parser, XML_FALSE);
    }
}

// Name and attributes belong to expat and last for this call, so a handler has to decode or copy
// what it keeps.
void XMLCALL OnStartElement(void* argument, const XML_Char* name, const XML_Char** attributes) {
    Guarded(argument, [&](ExPatHandler& handler) { handler.startElement(name, attributes); });
}

void XMLCALL OnEndElement(void* argument, const XML_Char* name) {
    Guarded(argument, [&](ExPatHandler& handler) { handler.endElement(name); });
}

// The bytes have no NUL after them, and expat may split one run of text over several calls.
void XMLCALL OnCharacterData(void* argument, const XML_Char* bytes, int length) {
    Guarded(argument, [&](ExPatHandler& handler) {
        handler.characterData(bytes, static_cast<std::size_t>(length));
    });
}

void XMLCALL OnProcessingInstruction(void* argument, const XML_Char* target, const XML_Char* data) {
    // Decoding takes place inside the guarded body, so that running out of memory there is caught
    // as well.
    Guarded(argument, [&](ExPatHandler& handler) { handler.processingInstruction(Decode(target), Decode(data)); });
}

void XMLCALL OnComment(void* argument, const XML_Char* text) {
    Guarded(argument, [&](ExPatHandler& handler) { handler.comment(Decode(text)); });
}

void XMLCALL OnStartCdata(void* argument) {
    Guarded(argument, [](ExPatHandler& handler) { handler.startCdata(); });
}

void XMLCALL OnEndCdata(void* argument) {
    Guarded(argument, [](ExPatHandler& handler) { handler.endCdata(); });
}

} // namespace

qx::px::xml::UniqueExpatParser CreateExpatParser(ExpatCallbackState& state) {
    qx::px::xml::UniqueExpatParser parser(XML_ParserCreate("utf-8"));
    if (!parser) {
        return parser;
    }
    XML_SetElementHandler(parser.Get(), OnStartElement, OnEndElement);
    XML_SetCharacterDataHandler(parser.Get(), OnCharacterData);
    XML_SetProcessingInstructionHandler(parser.Get(), OnProcessingInstruction);
    XML_SetCommentHandler(parser.Get(), OnComment);
    XML_SetCdataSectionHandler(parser.Get(), OnStartCdata, OnEndCdata);
    // Just the address is stored: the state must stay in place for as long as the parser may call
    // back.
    XML_SetUserData(parser.Get(), &state);
    // The callbacks receive the parser, so that they can stop it.
    XML_UseParserAsHandlerArg(parser.Get());
    return parser;
}

} // namespace ovhw
