#include "xmldom/CXmlParser.h"

#include "qx/kfe/Exception.h"
#include "xmldom/CAttribute.h"
#include "xmldom/CCDATA.h"
#include "xmldom/CComment.h"
#include "xmldom/CElement.h"
#include "xmldom/CText.h"
#include "xmldom/HandlerText.h"
#include "xmldom/XmlResult.h"

#include <cstring>
#include <exception>
#include <memory>
#include <new>

namespace qx::px::xml {

namespace {

// What the handlers share during one Parse. The first recorded failure stops expat; the handlers
// that expat may still call before it returns do nothing.
struct ParseState {
    ParseState(XML_Parser expat, CNode* target) noexcept : parser(expat), current(target) {}

    XML_Parser parser;
    CNode* current;
    bool inCdata = false;
    // The node that adjacent character data merges into; null after any other event.
    CText* lastText = nullptr;
    // Elements open below the target.
    std::uint32_t depth = 0;
    std::int32_t error = XmlOk;
    // An exception that is neither an allocation failure nor the foundation library's, carried
    // past expat's C frames and thrown again after XML_Parse has returned.
    std::exception_ptr pending;

    bool Stopped() const noexcept { return error != XmlOk || pending != nullptr; }

    void Fail(std::int32_t code) noexcept {
        error = code;
        XML_StopParser(parser, XML_FALSE);
    }
};

ParseState& StateOf(void* userData) noexcept {
    return *static_cast<ParseState*>(userData);
}

// Runs a handler body so that no exception unwinds through expat.
template <typename Body>
void Guarded(void* userData, Body body) noexcept {
    ParseState& state = StateOf(userData);
    if (state.Stopped()) {
        return;
    }
    try {
        body(state);
    } catch (const std::bad_alloc&) {
        state.Fail(XmlOutOfMemory);
    } catch (const qx::kfe::exception::Exception&) {
        state.Fail(XmlParseFailed);
    } catch (...) {
        state.pending = std::current_exception();
        XML_StopParser(state.parser, XML_FALSE);
    }
}

qx::kfe::StringBase<wchar_t> Decode(const XML_Char* text) {
    return DecodeHandlerText(text, std::strlen(text));
}

// Appends node under the current node: the node, now the tree's; null when it was refused, the
// refusal recorded and the node deleted.
template <typename Node>
Node* AppendNode(ParseState& state, std::unique_ptr<Node> node) {
    const std::int32_t result = state.current->AppendChild(node.get());
    if (result != XmlOk) {
        state.Fail(result);
        return nullptr;
    }
    return node.release();
}

bool OnlyLineEndsAndTabs(const XML_Char* bytes, int length) noexcept {
    for (int i = 0; i < length; ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != '\t') {
            return false;
        }
    }
    return true;
}

void XMLCALL OnStartElement(void* userData, const XML_Char* name, const XML_Char** attributes) {
    Guarded(userData, [&](ParseState& state) {
        if (state.depth == CXmlParser::kMaxElementDepth) {
            state.Fail(XmlParseFailed);
            return;
        }
        auto created = std::make_unique<CElement>();
        created->SetName(Decode(name));
        CElement* element = AppendNode(state, std::move(created));
        if (element == nullptr) {
            return;
        }
        for (const XML_Char** pair = attributes; pair[0] != nullptr; pair += 2) {
            auto attribute = std::make_unique<CAttribute>(Decode(pair[0]), Decode(pair[1]));
            const std::int32_t result = element->AddAttribute(attribute.get());
            if (result != XmlOk) {
                state.Fail(result);
                return;
            }
            attribute.release();
        }
        state.current = element;
        state.lastText = nullptr;
        ++state.depth;
    });
}

void XMLCALL OnEndElement(void* userData, const XML_Char*) {
    ParseState& state = StateOf(userData);
    if (state.Stopped()) {
        return;
    }
    CNode* parent = nullptr;
    state.current->GetParent(parent);
    state.current = parent;
    --state.depth;
    state.lastText = nullptr;
}

void XMLCALL OnStartCdata(void* userData) {
    ParseState& state = StateOf(userData);
    if (!state.Stopped()) {
        state.inCdata = true;
    }
}

void XMLCALL OnEndCdata(void* userData) {
    ParseState& state = StateOf(userData);
    if (!state.Stopped()) {
        state.inCdata = false;
        state.lastText = nullptr;
    }
}

void XMLCALL OnComment(void* userData, const XML_Char* text) {
    Guarded(userData, [&](ParseState& state) {
        if (AppendNode(state, std::make_unique<CComment>(Decode(text))) != nullptr) {
            state.lastText = nullptr;
        }
    });
}

// Inside a CDATA section everything counts and merges into the open section; outside, events of
// line ends and tabs alone are passed over and the rest merges into the open text.
void XMLCALL OnCharacterData(void* userData, const XML_Char* bytes, int length) {
    Guarded(userData, [&](ParseState& state) {
        if (!state.inCdata && OnlyLineEndsAndTabs(bytes, length)) {
            return;
        }
        qx::kfe::StringBase<wchar_t> text = DecodeHandlerText(bytes, static_cast<std::size_t>(length));
        const bool lastIsCdata = dynamic_cast<CCDATA*>(state.lastText) != nullptr;
        if (state.lastText != nullptr && lastIsCdata == state.inCdata) {
            state.lastText->AppendText(text);
        } else if (state.inCdata) {
            state.lastText = AppendNode(state, std::make_unique<CCDATA>(text));
        } else {
            state.lastText = AppendNode(state, std::make_unique<CText>(text));
        }
    });
}

// No document of this module carries a document type, and its internal subset is where entity
// declarations that expand without bound would come from.
void XMLCALL OnStartDoctype(void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    ParseState& state = StateOf(userData);
    if (!state.Stopped()) {
        state.Fail(XmlParseFailed);
    }
}

} // namespace

CXmlParser::CXmlParser() : parser_(XML_ParserCreate(nullptr)), status_(parser_ ? XmlOk : XmlNoParser) {
    if (!parser_) {
        return;
    }
    XML_SetElementHandler(parser_.Get(), OnStartElement, OnEndElement);
    XML_SetCharacterDataHandler(parser_.Get(), OnCharacterData);
    XML_SetCommentHandler(parser_.Get(), OnComment);
    XML_SetCdataSectionHandler(parser_.Get(), OnStartCdata, OnEndCdata);
    XML_SetStartDoctypeDeclHandler(parser_.Get(), OnStartDoctype);
}

std::int32_t CXmlParser::Parse(const qx::kfe::SharedBuffer& buffer, CNode& target) {
    if (status_ != XmlOk) {
        return status_;
    }
    target.RemoveAllChildren();
    ParseState state(parser_.Get(), &target);
    XML_SetUserData(parser_.Get(), &state);
    // A size past the int range is refused by expat as an invalid argument.
    const XML_Status status = XML_Parse(parser_.Get(), reinterpret_cast<const char*>(buffer.Data()),
                                        static_cast<int>(buffer.Size()), XML_TRUE);
    XML_SetUserData(parser_.Get(), nullptr);
    if (state.pending != nullptr) {
        target.RemoveAllChildren();
        std::rethrow_exception(state.pending);
    }
    if (status == XML_STATUS_OK && state.error == XmlOk) {
        return XmlOk;
    }
    target.RemoveAllChildren();
    return state.error != XmlOk ? state.error : XmlParseFailed;
}

} // namespace qx::px::xml
