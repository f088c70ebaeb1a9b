/*
 * Reads one device description file with expat and builds an EsiDescription from it.
 * DescriptionFileReader::Read opens the file, ReadOpenFile feeds it to the parser in blocks, and
 * expat calls back into a Reader made for that one pass. Start pushes a frame and lets StartKnown
 * open the object to fill; End hands collected text to EndText, or closes the object in EndUnit. A
 * value that does not fit drops the innermost element that can be dropped and leaves a note, while
 * a file fault stops the parse. A file that declares no encoding and fails as UTF-8 gets a second
 * pass with a fallback encoding.
 */
#include "EsiReader.h"

#include "CodePageEncoding.h"
#include "EsiElements.h"
#include "EsiNumber.h"
#include "UniqueHandle.h"
#include "Utf16Check.h"
#include "Utf8Text.h"

#include <ddm/DeviceDescriptionManager.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string_view>
#include <vector>

namespace qxecatddm {

namespace {

// Counts the open elements that are read and those being skipped together: 256 levels may be open,
// and the next start tag fails the file.
constexpr size_t kDeepestNesting = 256;
// Expat's buffer for a block is up to twice its size; the blocks stay well inside the address
// space of a 32-bit process.
constexpr uint64_t kLargestBlock = 16 * 1024 * 1024;
// The Windows language id 0x0409. Only this id counts as English; a text with another id or none
// is treated as another language.
constexpr uint32_t kEnglish = 1033;
// The catalog's group field and the room that the object-type look-up reads: longer keys could
// not be matched in full, so what holds one is passed over.
constexpr size_t kLongestGroupType = 255;
constexpr size_t kLongestObjectType = 1023;

// Which wording of a multi-language text was taken so far.
struct LanguageChoice {
    // Some wording was taken. Assigning {} when a new element opens makes its first name win
    // again.
    bool any = false;
    // The wording taken was English, so nothing replaces it any more.
    bool english = false;

    // Whether a text of this language replaces what was taken.
    bool Takes(std::optional<uint32_t> lcid) {
        // A missing id compares unequal. With wordings in 1031, 1033 and 1033, the first is taken
        // as there is nothing yet, the second replaces it, and the third is refused.
        const bool isEnglish = lcid == kEnglish;
        if (any && (english || !isEnglish)) {
            return false;
        }
        any = true;
        english = isEnglish;
        return true;
    }
};

// One open element on the stack. Skipped elements have no frame; they are only counted in
// skipDepth_.
struct Frame {
    Element element;
    // Set by StartKnown. It decides whether expat delivers text, and whether the end goes to
    // EndText or to EndUnit.
    bool wantsText;
    // The language id of a Name, kept here because attributes are available only at the start tag
    // while the text is complete only at the end.
    std::optional<uint32_t> lcid;
    // A value inside did not fit: the element is dropped at its end.
    bool passedOver = false;
};

// The elements that a value which does not fit passes over, instead of the whole file.
bool CanBePassedOver(Element element) {
    // An element that opens an object and is listed here needs a case in EndUnit that removes the
    // object again; otherwise a dropped element would stay in the description half filled.
    switch (element) {
    case Element::Name: // a wording with a language id that does not fit is not taken
    case Element::Group:
    case Element::Device:
    case Element::Module:
    case Element::RxPdo:
    case Element::TxPdo:
    case Element::Entry:
    case Element::Object:
    case Element::Slot:
    case Element::InitCmd:
        return true;
    default:
        return false;
    }
}

// Folds only ASCII letters, on both sides, so the result does not depend on the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// An unknown word is no fault: the sync manager is kept as unused, so the ones after it keep their
// position in the list.
uint8_t SyncManagerType(std::string_view text) {
    constexpr std::pair<std::string_view, uint8_t> kTypes[] = {
        {"MBoxOut", kDDSyncManagerMailboxOut},
        {"MBoxIn", kDDSyncManagerMailboxIn},
        {"Outputs", kDDSyncManagerOutputs},
        {"Inputs", kDDSyncManagerInputs},
    };
    for (const auto& [name, type] : kTypes) {
        if (EqualsIgnoringCase(text, name)) {
            return type;
        }
    }
    return kDDSyncManagerUnused;
}

// As with sync managers, an unknown word keeps the entry and marks it unused.
uint8_t FmmuType(std::string_view text) {
    if (EqualsIgnoringCase(text, "Outputs")) {
        return kDDFmmuOutputs;
    }
    if (EqualsIgnoringCase(text, "Inputs")) {
        return kDDFmmuInputs;
    }
    if (EqualsIgnoringCase(text, "MBoxState")) {
        return kDDFmmuMailboxState;
    }
    return kDDFmmuUnused;
}

// The transition code of a state change, 0 for those the manager does not hand out.
uint32_t TransitionCode(std::string_view text) {
    constexpr std::pair<std::string_view, uint32_t> kCodes[] = {
        {"PS", kDDTransitionPreOpToSafeOp}, {"SO", kDDTransitionSafeOpToOp}, {"SP", kDDTransitionSafeOpToPreOp},
        {"OP", kDDTransitionOpToPreOp},     {"OS", kDDTransitionOpToSafeOp},
    };
    // A text such as "IP" matches no row and ends as 0, for which EndText records no transition.
    for (const auto& [name, code] : kCodes) {
        if (EqualsIgnoringCase(text, name)) {
            return code;
        }
    }
    return 0;
}

// Element text arrives with the line breaks and indentation around it. The result is a view into
// the caller's text and copies nothing.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// Reports a file fault from inside a callback; caught in the callback wrapper.
struct FileFault {
    // Guarded catches this and stops the parser, so no part of the description is returned.
    std::string message;
};

// A value that does not fit: it passes over the innermost element that can be passed over, or
// the file when there is none.
struct ValueFault {
    // Start and End catch this themselves and hand the message to PassOver, so parsing can go on.
    std::string message;
};

// A fault that the feed finds in the bytes before expat sees them.
struct FeedFault {
    // Left empty when expat itself refused the document; Run then asks expat for the reason and
    // the line.
    std::string error;
    unsigned long line = 0;
};

// Holds the state of one pass over one document. Nothing is reset between documents, so a second
// pass needs a new Reader, although the parser may be used again. The pointers to the current
// unit, PDO, entry, object, slot and group point into vectors of the description and hold only
// while their element is open, during which nothing is appended to those vectors.
class Reader {
public:
    Reader() : description_(std::make_shared<EsiDescription>()) {}

    // Parses with a parser that is new or reset; the feed answers false when the document does
    // not parse or cannot be read (with the reason in its fault, or an empty one for expat's).
    EsiReadResult Run(XML_Parser parser, const std::function<bool(XML_Parser, FeedFault&)>& feed);

    // After Run: the file failed on bytes that are not UTF-8 and declares no encoding.
    bool UndeclaredAndNotUtf8() const noexcept { return undeclaredAndNotUtf8_; }

private:
    // Expat calls plain functions, so the Reader comes back through the user data pointer that Run
    // sets.
    static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<Reader*>(self)->Guarded([&] { static_cast<Reader*>(self)->Start(name, attributes); });
    }
    static void XMLCALL OnEnd(void* self, const XML_Char*) {
        static_cast<Reader*>(self)->Guarded([&] { static_cast<Reader*>(self)->End(); });
    }
    // Set only while the innermost element is one whose text is read, so that expat does not
    // hand over the white space between elements.
    static void XMLCALL OnText(void* self, const XML_Char* text, int length) {
        // Expat may deliver one text in several pieces, so they are appended; Start empties the
        // buffer when a text element opens.
        auto* reader = static_cast<Reader*>(self);
        reader->Guarded([&] { reader->text_.append(text, static_cast<size_t>(length)); });
    }
    // Set while a subtree that nothing is read from is passed over: only its depth is followed.
    static void XMLCALL OnSkippedStart(void* self, const XML_Char*, const XML_Char**) {
        static_cast<Reader*>(self)->Guarded([&] { static_cast<Reader*>(self)->EnterSkipped(); });
    }
    static void XMLCALL OnSkippedEnd(void* self, const XML_Char*) {
        // Needs no guard, as LeaveSkipped does not throw.
        static_cast<Reader*>(self)->LeaveSkipped();
    }
    // A document type line without anything to load is harmless; what it would load is not.
    static void XMLCALL OnDoctype(void* self, const XML_Char*, const XML_Char* systemId, const XML_Char* publicId,
                                  int) {
        // A document type with neither id passes here; entity declarations inside it are still
        // refused by the handler below.
        if (systemId != nullptr || publicId != nullptr) {
            static_cast<Reader*>(self)->Guarded([] { throw FileFault{"an external document type is not loaded"}; });
        }
    }
    // Refusing every declaration keeps entity expansion (and its blow-ups) out entirely.
    static void XMLCALL OnEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                            const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<Reader*>(self)->Guarded([] { throw FileFault{"an entity declaration is not read"}; });
    }
    static void XMLCALL OnXmlDeclaration(void* self, const XML_Char*, const XML_Char* encoding, int) {
        // An XML declaration without an encoding counts as undeclared too, and without any
        // declaration this handler is not called and the flag stays false.
        static_cast<Reader*>(self)->declaredEncoding_ = encoding != nullptr;
    }

    // No exception may unwind through expat: a fault stops the parser and is reported after it
    // returns.
    template <typename Body>
    void Guarded(Body&& body) noexcept {
        // Expat can still make a callback after it was told to stop, such as the end of an empty
        // element. Ignoring it keeps the first fault and leaves the half-built state alone.
        if (stopped_) {
            return;
        }
        try {
            body();
        } catch (const FileFault& fault) {
            Stop(fault.message);
        } catch (const std::bad_alloc&) {
            // Only remembered here; Run throws std::bad_alloc again once expat has returned.
            outOfMemory_ = true;
            Stop("out of memory");
        } catch (...) {
            Stop("unexpected failure");
        }
    }

    void Stop(std::string message) noexcept {
        stopped_ = true;
        try {
            error_ = std::move(message);
        } catch (...) {
            outOfMemory_ = true;
        }
        // Taken while expat still stands at the fault, so that Run can report the line later.
        faultLine_ = XML_GetCurrentLineNumber(parser_);
        // XML_FALSE makes the stop final: the running parse call returns an error, the feed
        // answers false, and Run finds stopped_ set.
        XML_StopParser(parser_, XML_FALSE);
    }

    // Expat passes names and values in turn, ended by a null pointer, hence the step of two. The
    // value belongs to expat and lasts only for the callback, so callers convert or copy it at
    // once.
    static const char* Attribute(const XML_Char** attributes, const char* name) {
        for (size_t i = 0; attributes[i] != nullptr; i += 2) {
            if (std::strcmp(attributes[i], name) == 0) {
                return attributes[i + 1];
            }
        }
        return nullptr;
    }

    // Parses a number and checks it against the largest value of T, an unsigned type. With
    // uint8_t, "#xFF" gives 255 and "#x100" is a fault. A negative text fits only uint32_t, since
    // "-1" arrives here as 0xFFFFFFFF.
    template <typename T>
    static T Number(std::string_view text, std::string_view what) {
        const std::optional<uint32_t> value = ParseEsiNumber(text);
        // T{0} is widened to int before it is inverted, so the cast back to T is needed to get 255
        // or 65535 rather than -1.
        if (!value || static_cast<uint64_t>(*value) > static_cast<uint64_t>(static_cast<T>(~T{0}))) {
            throw ValueFault{std::string(what) + " is not a number that fits"};
        }
        return static_cast<T>(*value);
    }

    // Keeps a missing attribute apart from a bad one: nothing for the first, a ValueFault for the
    // second. A value_or at the caller therefore supplies a default only for a missing attribute.
    template <typename T>
    static std::optional<T> NumberAttribute(const XML_Char** attributes, const char* name) {
        const char* text = Attribute(attributes, name);
        if (text == nullptr) {
            return std::nullopt;
        }
        return Number<T>(text, name);
    }

    // Missing means false, while a text that is no boolean is a fault and does not pass as false.
    static bool BooleanAttribute(const XML_Char** attributes, const char* name) {
        const char* text = Attribute(attributes, name);
        if (text == nullptr) {
            return false;
        }
        const std::optional<bool> value = ParseEsiBoolean(text);
        if (!value) {
            throw ValueFault{std::string(name) + " is not a boolean"};
        }
        return *value;
    }

    // The top frame is the element itself, so its parent is one below. This holds only while the
    // element is on the stack, which is why End pops its frame last.
    Element Parent() const { return frames_.size() >= 2 ? frames_[frames_.size() - 2].element : Element::None; }
    Element GrandParent() const {
        return frames_.size() >= 3 ? frames_[frames_.size() - 3].element : Element::None;
    }

    void Start(const XML_Char* name, const XML_Char** attributes);
    void StartRoot(Element element);
    // Marks the innermost element that can be passed over; throws FileFault when there is none.
    void PassOver(const std::string& why);
    // Records where the parser stands now, which for a value in element text is the end tag, not
    // the start of the element.
    void Note(std::string reason) { notes_.push_back(EsiNote{XML_GetCurrentLineNumber(parser_), std::move(reason)}); }
    void Skip();
    void EnterSkipped();
    void LeaveSkipped() noexcept;
    // Text is taken only inside an element whose text is read.
    void FollowText() noexcept {
        // Called whenever the innermost frame may have changed. Without it, text after a child
        // element would go to the wrong place or be lost.
        XML_SetCharacterDataHandler(parser_, !frames_.empty() && frames_.back().wantsText ? &Reader::OnText : nullptr);
    }
    bool StartKnown(Element element, Element parent, const XML_Char** attributes);
    void End();
    void EndText(Element element, Element parent, std::string_view text, std::optional<uint32_t> lcid);
    void EndUnit(Element element, bool passedOver);

    // The text is converted only when it is taken, so refused languages cost no conversion.
    void TakeName(std::wstring& target, LanguageChoice& choice, std::string_view text, std::optional<uint32_t> lcid) {
        if (choice.Takes(lcid)) {
            target = Utf8ToUtf16(text);
        }
    }

    // Borrowed from the caller for one Run; the callbacks need it to switch handlers, read line
    // numbers and stop.
    XML_Parser parser_ = nullptr;
    std::shared_ptr<EsiDescription> description_;
    std::vector<Frame> frames_;
    // One buffer is enough: no child of a text element has its own text read, so two texts are not
    // collected at once.
    std::string text_;
    bool stopped_ = false;
    bool outOfMemory_ = false;
    bool declaredEncoding_ = false;
    bool undeclaredAndNotUtf8_ = false;
    std::vector<EsiNote> notes_;
    // The objects of a dictionary file are read as the objects of this unit.
    EsiUnit dictionaryFile_;
    std::string error_;
    unsigned long faultLine_ = 0;
    // Makes the check of the root element run once, on the first start tag.
    bool sawRoot_ = false;
    // Kept apart from the id itself, because a vendor id of 0 would look the same as a missing
    // one.
    bool sawVendorId_ = false;
    // The depth inside a subtree that is passed over; 0 outside one.
    size_t skipDepth_ = 0;

    // The open device or module, or dictionaryFile_ in a dictionary file. What devices and modules
    // share is filled through this pointer.
    EsiUnit* unit_ = nullptr;
    // Null while a module is open; it is used only for elements that StartKnown admits below a
    // Device.
    EsiDevice* device_ = nullptr;
    // Whether the Type of the open unit gave a product code or module ident. EndUnit drops the
    // unit when it did not.
    bool unitHasIdentity_ = false;
    EsiPdo* pdo_ = nullptr;
    EsiPdoEntry* entry_ = nullptr;
    EsiObject* object_ = nullptr;
    // Set at the first SubItem, so that a later default of the object itself is not taken for the
    // default of a sub-item.
    bool objectHasSubItems_ = false;
    EsiSlot* slot_ = nullptr;
    EsiGroup* group_ = nullptr;
    bool inInitCommand_ = false;
    // Collected apart from the unit, since one InitCmd can name several transitions and is stored
    // once for each of them at its end.
    EsiInitCommand initCommand_;
    std::vector<uint32_t> initTransitions_;
    // Nested elements need their choices side by side: an entry's name must not disturb the choice
    // for the PDO around it. All but vendorName_ start afresh when their element opens.
    LanguageChoice vendorName_, groupName_, unitName_, pdoName_, entryName_, objectName_, slotName_;
};

// Checks the depth, looks up the name, pushes the frame, then lets StartKnown decide whether the
// element is read. A refused element loses its frame again and is skipped with everything below
// it.
void Reader::Start(const XML_Char* name, const XML_Char** attributes) {
    if (frames_.size() >= kDeepestNesting) {
        throw FileFault{"elements nested too deeply"};
    }
    const Element element = ElementOfName(name);
    // Only the first element must be one of the four roots. Later on, an unknown name just leads
    // to Skip.
    if (!sawRoot_) {
        StartRoot(element);
    }
    const Element parent = frames_.empty() ? Element::None : frames_.back().element;
    // Pushed before StartKnown, which writes to the top frame and counts frames to find the
    // grandparent.
    frames_.push_back(Frame{element, false, std::nullopt});
    bool known = false;
    try {
        known = element != Element::Other && StartKnown(element, parent, attributes);
    } catch (const ValueFault& fault) {
        // Followed to its end like any element read, so that its end drops what it began.
        PassOver(fault.message);
        known = true;
    }
    if (!known) {
        // The frame goes before Skip, so that the parent is on top again when the skipped element
        // ends.
        frames_.pop_back();
        Skip();
        return;
    }
    if (frames_.back().wantsText) {
        text_.clear();
    }
    FollowText();
}

// Decides the kind of the file, on which Run later bases the demand for a vendor id. A diagnosis
// root is accepted here and then skipped by StartKnown, which gives a valid but empty description.
void Reader::StartRoot(Element element) {
    sawRoot_ = true;
    switch (element) {
    case Element::EtherCATInfo:
        break;
    case Element::EtherCATModule:
        description_->kind = EsiFileKind::ModuleFile;
        break;
    case Element::EtherCATDict:
        description_->kind = EsiFileKind::DictionaryFile;
        break;
    case Element::EtherCATDiag:
        description_->kind = EsiFileKind::DiagnosisFile;
        break;
    default:
        throw FileFault{"the root element is none of EtherCATInfo, EtherCATModule, EtherCATDict and EtherCATDiag"};
    }
}

// Searches from the innermost element outwards. A bad BitLen drops only its Entry, a bad
// ProductCode drops the Device as Type itself cannot be dropped, and a bad Vendor Id finds nothing
// to drop and fails the file.
void Reader::PassOver(const std::string& why) {
    for (auto frame = frames_.rbegin(); frame != frames_.rend(); ++frame) {
        if (CanBePassedOver(frame->element)) {
            // One note for each dropped element: the first reason is kept and further faults
            // inside it stay silent.
            if (!frame->passedOver) {
                frame->passedOver = true;
                Note(std::string(ElementName(frame->element)) + " passed over: " + why);
            }
            return;
        }
    }
    throw FileFault{why};
}

// Hands the subtree to handlers that only count levels, which saves the name look-up for every
// element in it. The count starts at 1 for the skipped element itself.
void Reader::Skip() {
    skipDepth_ = 1;
    XML_SetElementHandler(parser_, &Reader::OnSkippedStart, &Reader::OnSkippedEnd);
    XML_SetCharacterDataHandler(parser_, nullptr);
}

void Reader::EnterSkipped() {
    if (frames_.size() + skipDepth_ >= kDeepestNesting) {
        throw FileFault{"elements nested too deeply"};
    }
    ++skipDepth_;
}

// At 0 the end tag of the skipped element itself was reached: the normal handlers return, and text
// is followed again if the parent collects it.
void Reader::LeaveSkipped() noexcept {
    if (--skipDepth_ == 0) {
        XML_SetElementHandler(parser_, &Reader::OnStart, &Reader::OnEnd);
        FollowText();
    }
}

// Opens what the element starts; false when nothing below it is read.
bool Reader::StartKnown(Element element, Element parent, const XML_Char** attributes) {
    // The reference stays valid because nothing is pushed on the stack until this method returns.
    Frame& frame = frames_.back();
    const auto wantText = [&] {
        frame.wantsText = true;
        return true;
    };
    switch (element) {
    case Element::EtherCATInfo:
    case Element::EtherCATModule:
    case Element::EtherCATDict:
        // A second root name deeper in the document is skipped.
        return parent == Element::None;
    case Element::EtherCATDiag:
        // Nothing of a diagnosis file is read; it is only told apart from a broken description.
        return false;
    case Element::Vendor:
        return parent == Element::EtherCATInfo || parent == Element::EtherCATModule;
    case Element::Descriptions:
        return parent == Element::EtherCATInfo;
    case Element::InfoReference:
        return (parent == Element::EtherCATInfo || parent == Element::Descriptions) && wantText();
    case Element::Groups:
    case Element::Devices:
        return parent == Element::Descriptions;
    case Element::Modules:
        return parent == Element::Descriptions || parent == Element::EtherCATModule;
    case Element::Group:
        if (parent != Element::Groups) {
            return false;
        }
        // The pointer into the vector holds until the group ends, as a Group opens only directly
        // below Groups and so cannot contain another one.
        group_ = &description_->groups.emplace_back();
        groupName_ = {};
        return true;
    case Element::Device:
        if (parent != Element::Devices) {
            return false;
        }
        device_ = &description_->devices.emplace_back();
        unit_ = device_;
        // Reset for each unit, or a device without a product code would inherit the identity of
        // the one before it.
        unitHasIdentity_ = false;
        unitName_ = {};
        if (const char* physics = Attribute(attributes, "Physics")) {
            device_->physics = Utf8ToUtf16(physics);
        }
        return true;
    case Element::Module:
        if (parent != Element::Modules) {
            return false;
        }
        unit_ = &description_->modules.emplace_back();
        device_ = nullptr;
        unitHasIdentity_ = false;
        unitName_ = {};
        return true;
    case Element::Id:
        return parent == Element::Vendor && wantText();
    case Element::Name:
        // Read before the text is asked for. If the id is bad, the fault leaves wantsText false,
        // so the end goes to EndUnit, which does nothing for a Name, and a name taken earlier
        // stays.
        frame.lcid = NumberAttribute<uint32_t>(attributes, "LcId");
        switch (parent) {
        case Element::Vendor:
        case Element::Group:
        case Element::Device:
        case Element::Module:
        case Element::RxPdo:
        case Element::TxPdo:
        case Element::Entry:
        case Element::Slot:
            return wantText();
        case Element::Object:
            return object_ != nullptr && wantText();
        default:
            return false;
        }
    case Element::Type:
        if (parent == Element::Device) {
            device_->productCode = NumberAttribute<uint32_t>(attributes, "ProductCode").value_or(0);
            // The presence of the attribute counts, not its value, so a product code of 0 is kept.
            unitHasIdentity_ = Attribute(attributes, "ProductCode") != nullptr;
            device_->revisionNumber = NumberAttribute<uint32_t>(attributes, "RevisionNo").value_or(0);
            device_->modulePdoGroup = NumberAttribute<uint32_t>(attributes, "ModulePdoGroup").value_or(0);
            return wantText();
        }
        if (parent == Element::Module) {
            // Correct only because a Module parent means that unit_ was set to an element of the
            // modules vector.
            auto& module = static_cast<EsiModule&>(*unit_);
            const std::optional<uint32_t> ident = NumberAttribute<uint32_t>(attributes, "ModuleIdent");
            unitHasIdentity_ = ident.has_value();
            module.ident = ident.value_or(0);
            module.modulePdoGroup = NumberAttribute<uint32_t>(attributes, "ModulePdoGroup").value_or(0);
            if (const char* moduleClass = Attribute(attributes, "ModuleClass")) {
                module.moduleClass = Utf8ToUtf16(moduleClass);
            }
            return wantText();
        }
        return (parent == Element::Group || (parent == Element::Object && object_ != nullptr)) && wantText();
    case Element::GroupType:
    case Element::Fmmu:
    case Element::Sm:
    case Element::Eeprom:
    case Element::Dc:
    case Element::Slots:
    case Element::Watchdog:
        // One parent check serves these seven elements, so the branches below can use device_.
        if (parent != Element::Device) {
            return false;
        }
        if (element == Element::Fmmu) {
            // Appended at the start tag for its attribute; EndText then sets the type on the last
            // entry, which is this one.
            device_->fmmus.emplace_back().syncManager = NumberAttribute<uint8_t>(attributes, "Sm");
        } else if (element == Element::Sm) {
            EsiSyncManager& sm = device_->syncManagers.emplace_back();
            sm.startAddress = NumberAttribute<uint16_t>(attributes, "StartAddress").value_or(0);
            sm.defaultSize = NumberAttribute<uint16_t>(attributes, "DefaultSize").value_or(0);
            sm.controlByte = NumberAttribute<uint8_t>(attributes, "ControlByte").value_or(0);
            sm.enable = NumberAttribute<uint8_t>(attributes, "Enable").value_or(0);
        } else if (element == Element::Slots) {
            EsiSlots& slots = device_->slots;
            slots.present = true;
            // The defaults 1 and 16 stand for missing attributes only; a value that does not fit
            // drops the whole device.
            slots.slotPdoIncrement = NumberAttribute<uint16_t>(attributes, "SlotPdoIncrement").value_or(1);
            slots.slotGroupPdoIncrement = NumberAttribute<uint16_t>(attributes, "SlotGroupPdoIncrement").value_or(1);
            slots.slotIndexIncrement = NumberAttribute<uint16_t>(attributes, "SlotIndexIncrement").value_or(16);
            slots.slotGroupIndexIncrement =
                NumberAttribute<uint16_t>(attributes, "SlotGroupIndexIncrement").value_or(16);
        }
        // The other elements of this group are containers, or hold their values in attributes, and
        // collect no text.
        if (element == Element::GroupType || element == Element::Fmmu || element == Element::Sm) {
            return wantText();
        }
        return true;
    case Element::Profile:
        return parent == Element::Device || parent == Element::Module;
    case Element::Dictionary:
        if (parent == Element::EtherCATDict) {
            // A dictionary file has no device or module, so its objects need a unit of their own
            // to go to.
            unit_ = &dictionaryFile_;
            return true;
        }
        return parent == Element::Profile;
    case Element::DictionaryFile:
        return parent == Element::Profile && wantText();
    case Element::Objects:
        return parent == Element::Dictionary;
    case Element::Object:
        if (parent != Element::Objects) {
            return false;
        }
        object_ = &unit_->objects.emplace_back();
        objectHasSubItems_ = false;
        objectName_ = {};
        return true;
    case Element::Info:
        return (parent == Element::Object && object_ != nullptr) || parent == Element::SubItem;
    case Element::SubItem:
        // Only the Info directly below an Object may list sub-items. One nested in the Info of a
        // sub-item is skipped, as defaults is a flat list.
        if (parent != Element::Info || GrandParent() != Element::Object) {
            return false;
        }
        objectHasSubItems_ = true;
        // Reserves the place of this sub-item: without a readable default it stays 0, and the
        // values after it keep their position.
        object_->defaults.push_back(0);
        return true;
    case Element::DefaultData:
    case Element::DefaultValue:
        return parent == Element::Info && wantText();
    case Element::RxPdo:
    case Element::TxPdo: {
        if (parent != Element::Device && parent != Element::Module) {
            return false;
        }
        const bool isTx = element == Element::TxPdo;
        pdo_ = &(isTx ? unit_->txPdos : unit_->rxPdos).emplace_back();
        pdo_->isTx = isTx;
        pdo_->fixed = BooleanAttribute(attributes, "Fixed");
        pdo_->mandatory = BooleanAttribute(attributes, "Mandatory");
        pdo_->overwrittenByModule = BooleanAttribute(attributes, "OverwrittenByModule");
        // A PDO without the attribute is marked as having no sync manager, which differs from sync
        // manager 0.
        pdo_->syncManager = NumberAttribute<uint8_t>(attributes, "Sm").value_or(kDDNoSyncManager);
        pdoName_ = {};
        return true;
    }
    case Element::Entry:
        if (parent != Element::RxPdo && parent != Element::TxPdo) {
            return false;
        }
        entry_ = &pdo_->entries.emplace_back();
        entryName_ = {};
        return true;
    case Element::Index:
        if (parent == Element::RxPdo || parent == Element::TxPdo) {
            // The flags sit on the Index element but belong to the PDO, so they are stored before
            // its text arrives.
            pdo_->dependsOnSlot = BooleanAttribute(attributes, "DependOnSlot");
            pdo_->dependsOnSlotGroup = BooleanAttribute(attributes, "DependOnSlotGroup");
            return wantText();
        }
        if (parent == Element::Entry) {
            entry_->dependsOnSlot = BooleanAttribute(attributes, "DependOnSlot");
            entry_->dependsOnSlotGroup = BooleanAttribute(attributes, "DependOnSlotGroup");
            return wantText();
        }
        if (parent == Element::InitCmd) {
            initCommand_.dependsOnSlot = BooleanAttribute(attributes, "DependOnSlot");
            return wantText();
        }
        return parent == Element::Object && object_ != nullptr && wantText();
    case Element::SubIndex:
        return (parent == Element::Entry || parent == Element::InitCmd) && wantText();
    case Element::BitLen:
    case Element::DataType:
        return parent == Element::Entry && wantText();
    case Element::Comment:
        return (parent == Element::Entry || parent == Element::InitCmd) && wantText();
    case Element::Exclude:
        return (parent == Element::RxPdo || parent == Element::TxPdo) && wantText();
    case Element::Mailbox:
        if (parent != Element::Device && parent != Element::Module) {
            return false;
        }
        unit_->mailbox.present = true;
        return true;
    case Element::CoE:
    case Element::EoE:
    case Element::FoE:
    case Element::AoE:
    case Element::SoE:
    case Element::VoE: {
        if (parent != Element::Mailbox) {
            return false;
        }
        EsiMailbox& mailbox = unit_->mailbox;
        const uint32_t protocol = element == Element::CoE   ? kDDMailboxCoE
                                  : element == Element::EoE ? kDDMailboxEoE
                                  : element == Element::FoE ? kDDMailboxFoE
                                  : element == Element::AoE ? kDDMailboxAoE
                                  : element == Element::SoE ? kDDMailboxSoE
                                                            : kDDMailboxVoE;
        // Sets the bit whose number is the protocol constant, so several protocols add up in one
        // mask.
        mailbox.protocols |= 1u << protocol;
        // For the other protocols being present is all that is recorded, so what is below them is
        // skipped.
        if (element != Element::CoE) {
            return false;
        }
        mailbox.coeSdoInfo = BooleanAttribute(attributes, "SdoInfo");
        mailbox.coePdoAssign = BooleanAttribute(attributes, "PdoAssign");
        mailbox.coePdoConfig = BooleanAttribute(attributes, "PdoConfig");
        mailbox.coePdoUpload = BooleanAttribute(attributes, "PdoUpload");
        mailbox.coeCompleteAccess = BooleanAttribute(attributes, "CompleteAccess");
        return true;
    }
    case Element::InitCmd:
        if (parent != Element::CoE) {
            return false;
        }
        inInitCommand_ = true;
        // Starts from empty values, or an InitCmd without a Comment would keep that of the one
        // before.
        initCommand_ = EsiInitCommand{};
        initTransitions_.clear();
        return true;
    case Element::Transition:
    case Element::Data:
        return parent == Element::InitCmd && wantText();
    case Element::OpMode:
        return parent == Element::Dc;
    case Element::AssignActivate:
        return parent == Element::OpMode && wantText();
    case Element::ByteSize:
    case Element::BootStrap:
        return parent == Element::Eeprom && wantText();
    case Element::Slot:
        if (parent != Element::Slots) {
            return false;
        }
        slot_ = &device_->slots.slots.emplace_back();
        // Left empty when missing, so that "not given for this slot" stays distinct from any
        // number.
        slot_->slotGroup = NumberAttribute<uint32_t>(attributes, "SlotGroup");
        slot_->slotPdoIncrement = NumberAttribute<uint16_t>(attributes, "SlotPdoIncrement");
        slot_->slotIndexIncrement = NumberAttribute<uint16_t>(attributes, "SlotIndexIncrement");
        slot_->slotGroupPdoIncrement = NumberAttribute<uint16_t>(attributes, "SlotGroupPdoIncrement");
        slot_->slotGroupIndexIncrement = NumberAttribute<uint16_t>(attributes, "SlotGroupIndexIncrement");
        slot_->maxInstances = NumberAttribute<uint32_t>(attributes, "MaxInstances").value_or(1);
        slotName_ = {};
        return true;
    case Element::ModuleIdent:
    case Element::ModuleClass:
        return parent == Element::Slot && wantText();
    case Element::ModulePdoGroup:
        if (parent != Element::Slots) {
            return false;
        }
        {
            EsiModulePdoGroup& group = device_->slots.modulePdoGroups.emplace_back();
            group.alignment = NumberAttribute<uint32_t>(attributes, "Alignment").value_or(0);
            group.rxPdo = NumberAttribute<uint16_t>(attributes, "RxPdo").value_or(0);
            group.txPdo = NumberAttribute<uint16_t>(attributes, "TxPdo").value_or(0);
        }
        // Everything of this element is in its attributes, so its content can be skipped.
        return false;
    case Element::Divider:
    case Element::PdiWatchdog:
    case Element::SmWatchdog:
    case Element::PhysicalReadWriteOffset:
        return parent == Element::Watchdog && wantText();
    case Element::None:
    case Element::Other:
        return false;
    }
    return false;
}

// Works on the top frame and pops it last, since EndText and Parent look at the stack from it.
void Reader::End() {
    const Frame frame = frames_.back();
    const Element parent = Parent();
    if (frame.wantsText) {
        try {
            EndText(frame.element, parent, text_, frame.lcid);
        } catch (const ValueFault& fault) {
            // Marks an outer frame; that element is still followed to its own end, where EndUnit
            // removes it.
            PassOver(fault.message);
        }
    } else {
        EndUnit(frame.element, frame.passedOver);
    }
    frames_.pop_back();
    // The parent is on top again and may be collecting text itself.
    FollowText();
}

// Closes an element without text and, if it was passed over, removes what it had added. pop_back
// takes the right object, because the element being closed is the one appended last to its vector.
// The pointer to it is cleared in either case.
void Reader::EndUnit(Element element, bool passedOver) {
    switch (element) {
    case Element::Device:
    case Element::Module:
        // A device without product code, or a module without ident, cannot be found: passed over.
        if (!passedOver && !unitHasIdentity_) {
            Note(element == Element::Device ? "Device passed over: its Type has no ProductCode"
                                            : "Module passed over: its Type has no ModuleIdent");
            passedOver = true;
        }
        if (passedOver) {
            if (element == Element::Device) {
                description_->devices.pop_back();
            } else {
                description_->modules.pop_back();
            }
        }
        unit_ = nullptr;
        device_ = nullptr;
        break;
    case Element::Group:
        if (passedOver) {
            description_->groups.pop_back();
        }
        group_ = nullptr;
        break;
    case Element::RxPdo:
    case Element::TxPdo:
        if (passedOver) {
            (element == Element::TxPdo ? unit_->txPdos : unit_->rxPdos).pop_back();
        }
        pdo_ = nullptr;
        break;
    case Element::Entry:
        if (passedOver) {
            pdo_->entries.pop_back();
        }
        entry_ = nullptr;
        break;
    case Element::Object:
        if (passedOver) {
            // unit_ is the open device or module here, or the dictionary file's own unit.
            unit_->objects.pop_back();
        }
        object_ = nullptr;
        break;
    case Element::Slot:
        if (passedOver) {
            device_->slots.slots.pop_back();
        }
        slot_ = nullptr;
        break;
    case Element::InitCmd:
        inInitCommand_ = false;
        // Nothing was stored in the unit yet, so dropping the command needs no removal.
        if (passedOver) {
            break;
        }
        // Transitions PS and SO give two commands that differ only in their transition. Without a
        // transition that has a code, nothing is stored.
        for (const uint32_t transition : initTransitions_) {
            EsiInitCommand& command = unit_->initCommands.emplace_back(initCommand_);
            command.transition = transition;
        }
        break;
    default:
        break;
    }
}

// Turns the finished text of an element into a value of the object that is open. The parent tells
// apart names used in several places, such as Index. A ValueFault from here goes through End to
// PassOver.
void Reader::EndText(Element element, Element parent, std::string_view raw, std::optional<uint32_t> lcid) {
    const std::string_view text = Trim(raw);
    switch (element) {
    case Element::Id:
        description_->vendorId = Number<uint32_t>(text, "Vendor Id");
        sawVendorId_ = true;
        break;
    case Element::Name:
        switch (parent) {
        case Element::Vendor:
            TakeName(description_->vendorName, vendorName_, text, lcid);
            break;
        case Element::Group:
            TakeName(group_->name, groupName_, text, lcid);
            break;
        case Element::Device:
        case Element::Module:
            TakeName(unit_->name, unitName_, text, lcid);
            break;
        case Element::RxPdo:
        case Element::TxPdo:
            TakeName(pdo_->name, pdoName_, text, lcid);
            break;
        case Element::Entry:
            TakeName(entry_->name, entryName_, text, lcid);
            break;
        case Element::Object:
            TakeName(object_->name, objectName_, text, lcid);
            break;
        case Element::Slot:
            TakeName(slot_->name, slotName_, text, lcid);
            break;
        default:
            break;
        }
        break;
    case Element::Type:
        if (parent == Element::Group) {
            group_->type = Utf8ToUtf16(text);
        } else if (parent == Element::Object) {
            object_->type = Utf8ToUtf16(text);
            // Counted in UTF-16 units after the conversion: 1023 are kept, 1024 drop the object.
            if (object_->type.size() > kLongestObjectType) {
                throw ValueFault{"its Type is longer than 1023 characters"};
            }
        } else {
            unit_->typeName = Utf8ToUtf16(text);
        }
        break;
    case Element::GroupType:
        device_->groupType = Utf8ToUtf16(text);
        // Has no element of its own to drop, so a longer key drops the whole device.
        if (device_->groupType.size() > kLongestGroupType) {
            throw ValueFault{"its GroupType is longer than 255 characters"};
        }
        break;
    case Element::InfoReference:
        description_->infoReferences.push_back(Utf8ToUtf16(text));
        break;
    case Element::DictionaryFile:
        unit_->dictionaryFile = Utf8ToUtf16(text);
        break;
    case Element::ModuleClass:
        slot_->moduleClasses.push_back(Utf8ToUtf16(text));
        break;
    case Element::Fmmu:
        device_->fmmus.back().type = FmmuType(text);
        break;
    case Element::Sm:
        device_->syncManagers.back().type = SyncManagerType(text);
        break;
    case Element::Index:
        if (parent == Element::RxPdo || parent == Element::TxPdo) {
            pdo_->index = Number<uint16_t>(text, "PDO Index");
        } else if (parent == Element::Entry) {
            entry_->index = Number<uint16_t>(text, "Entry Index");
        } else if (parent == Element::InitCmd) {
            initCommand_.index = Number<uint16_t>(text, "InitCmd Index");
        } else {
            // The field has 32 bits, but an index above 0xFFFF does not fit and drops the object.
            object_->index = Number<uint16_t>(text, "Object Index");
        }
        break;
    case Element::SubIndex:
        if (parent == Element::Entry) {
            entry_->subIndex = Number<uint8_t>(text, "Entry SubIndex");
        } else {
            initCommand_.subIndex = Number<uint8_t>(text, "InitCmd SubIndex");
        }
        break;
    case Element::BitLen:
        entry_->bitLength = Number<uint32_t>(text, "BitLen");
        break;
    case Element::DataType:
        entry_->dataType = Utf8ToUtf16(text);
        break;
    case Element::Comment:
        (parent == Element::Entry ? entry_->comment : initCommand_.comment) = Utf8ToUtf16(text);
        break;
    case Element::Exclude:
        pdo_->excludes.push_back(Number<uint16_t>(text, "Exclude"));
        break;
    case Element::DefaultData:
    case Element::DefaultValue: {
        // Defaults only inform; one that is no number of 32 bits is left as 0.
        const std::optional<uint32_t> value =
            element == Element::DefaultData ? ParseEsiHexBytes(text) : ParseEsiNumber(text);
        // The frames are now SubItem, Info and this element. The value goes into the place that
        // the SubItem reserved, and a second default for the same sub-item replaces the first.
        if (GrandParent() == Element::SubItem) {
            object_->defaults.back() = value.value_or(0);
        } else if (!objectHasSubItems_ && object_->defaults.empty()) {
            object_->defaults.push_back(value.value_or(0));
        }
        break;
    }
    case Element::Transition:
        if (const uint32_t code = TransitionCode(text); code != 0) {
            initTransitions_.push_back(code);
        }
        break;
    case Element::Data:
        initCommand_.data = Utf8ToUtf16(text);
        break;
    case Element::AssignActivate:
        // One operation mode with a value other than zero is enough; a later mode with zero does
        // not take the flag back.
        if (Number<uint32_t>(text, "AssignActivate") != 0) {
            device_->dcSupported = true;
        }
        break;
    case Element::ByteSize:
        device_->eepromByteSize = Number<uint32_t>(text, "Eeprom ByteSize");
        break;
    case Element::BootStrap: {
        // Four u16 values, little-endian: mailbox out start and length, mailbox in start and length.
        if (text.size() == 16) {
            const auto word = [&](size_t at) {
                // Four characters make one word: "00108000" gives a start of 0x1000 and a length
                // of 0x0080.
                const std::optional<uint32_t> value = ParseEsiHexBytes(text.substr(at * 4, 4));
                if (!value) {
                    throw FileFault{"BootStrap is not hexadecimal"};
                }
                return static_cast<uint16_t>(*value);
            };
            device_->bootOutStart = word(0);
            device_->bootOutLength = word(1);
            device_->bootInStart = word(2);
            device_->bootInLength = word(3);
        }
        break;
    }
    case Element::ModuleIdent:
        slot_->moduleIdents.push_back(Number<uint32_t>(text, "ModuleIdent"));
        break;
    case Element::Divider:
        device_->watchdog.divider = Number<uint32_t>(text, "Watchdog Divider");
        break;
    case Element::PdiWatchdog:
        device_->watchdog.pdiWatchdog = Number<uint32_t>(text, "PdiWatchdog");
        break;
    case Element::SmWatchdog:
        device_->watchdog.smWatchdog = Number<uint32_t>(text, "SmWatchdog");
        break;
    case Element::PhysicalReadWriteOffset:
        device_->watchdog.physicalReadWriteOffset = Number<uint32_t>(text, "PhysicalReadWriteOffset");
        break;
    default:
        break;
    }
}

// Installs the callbacks, lets the feed push the document through, then sorts out the result. A
// description is set only on success; otherwise error and, where known, line tell why.
EsiReadResult Reader::Run(XML_Parser parser, const std::function<bool(XML_Parser, FeedFault&)>& feed) {
    parser_ = parser;
    // Resetting a parser clears its user data and handlers, so they are set again for each
    // document.
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &Reader::OnStart, &Reader::OnEnd);
    XML_SetStartDoctypeDeclHandler(parser_, &Reader::OnDoctype);
    XML_SetEntityDeclHandler(parser_, &Reader::OnEntityDeclaration);
    XML_SetXmlDeclHandler(parser_, &Reader::OnXmlDeclaration);
    // Expat asks this handler only about encodings that it does not know itself.
    XML_SetUnknownEncodingHandler(parser_, &MapSingleByteCodePage, nullptr);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);

    EsiReadResult result;
    FeedFault feedFault;
    const bool fed = feed(parser_, feedFault);
    // Checked in this order because a stop from a callback also makes the feed fail. Asking expat
    // first would report only that parsing was aborted and lose the real reason.
    if (outOfMemory_) {
        throw std::bad_alloc();
    }
    if (stopped_) {
        result.error = error_;
        result.line = faultLine_;
        return result;
    }
    if (!fed) {
        if (!feedFault.error.empty()) {
            result.error = feedFault.error;
            result.line = feedFault.line;
            return result;
        }
        const XML_Error code = XML_GetErrorCode(parser_);
        // Expat gives the same codes for markup that is simply malformed, so this is only a hint
        // that another encoding may help; Read tries it and keeps this error if it does not.
        undeclaredAndNotUtf8_ =
            !declaredEncoding_ && (code == XML_ERROR_INVALID_TOKEN || code == XML_ERROR_PARTIAL_CHAR);
        result.error = XML_ErrorString(code);
        result.line = XML_GetCurrentLineNumber(parser_);
        return result;
    }
    const EsiFileKind kind = description_->kind;
    // Dictionary and diagnosis files are not asked for a vendor id.
    if (!sawVendorId_ && (kind == EsiFileKind::Description || kind == EsiFileKind::ModuleFile)) {
        result.error = "the description has no vendor id";
        return result;
    }
    // Only a dictionary file has filled these objects; for the other kinds the list stays empty.
    description_->dictionary = std::move(dictionaryFile_.objects);
    result.description = std::move(description_);
    result.notes = std::move(notes_);
    return result;
}

UniqueParser NewParser(const char* encoding = nullptr) {
    UniqueParser parser(XML_ParserCreate(encoding));
    if (!parser) {
        throw std::bad_alloc();
    }
    return parser;
}

// Parses the open file from where it stands with the parser, reset for it (to the encoding, or
// to what the file declares when null).
EsiReadResult ReadOpenFile(UniqueParser& parser, bool& used, Reader& reader, HANDLE file, uint64_t size,
                           const char* encoding) {
    // Reusing the parser saves building one for each file. When the reset is refused, a new parser
    // takes its place.
    if (used && !XML_ParserReset(parser.get(), encoding)) {
        parser = NewParser(encoding);
    } else if (!used && encoding != nullptr) {
        parser = NewParser(encoding);
    }
    used = true;
    // Lives outside the lambda, as the check runs across block borders and must keep its state
    // between them.
    Utf16Check utf16;
    return reader.Run(parser.get(), [file, size, &utf16](XML_Parser parser, FeedFault& fault) {
        // A file (nearly every description) that fits one block is parsed in one final call:
        // expat then skips the pass over each block that keeps its line count.
        uint64_t left = size;
        bool first = true;
        for (;;) {
            // A file of 40 MB goes in blocks of 16, 16 and 8 MB, with left falling to 24, 8 and 0;
            // only the block that brings it to 0 is marked as the last.
            const DWORD block = static_cast<DWORD>(std::min<uint64_t>(left, kLargestBlock));
            // An empty file has a block of 0 bytes. At least one is asked for, so that a null
            // pointer still means that memory ran out.
            char* buffer = static_cast<char*>(XML_GetBuffer(parser, static_cast<int>(std::max<DWORD>(block, 1))));
            if (buffer == nullptr) {
                throw std::bad_alloc();
            }
            DWORD got = 0;
            // ReadFile may return fewer bytes than asked for, so it is called until the block is
            // full or the file ends.
            while (got < block) {
                DWORD read = 0;
                if (!ReadFile(file, buffer + got, block - got, &read, nullptr)) {
                    fault.error = "the file cannot be read";
                    return false;
                }
                if (read == 0) {
                    break;
                }
                got += read;
            }
            // A file cut short while it is read ends where it was cut; bytes written past the
            // size taken at the start are left for the next look at the folder, which then sees
            // the file changed.
            left = got < block ? 0 : left - got;
            const XML_Bool last = left == 0 ? XML_TRUE : XML_FALSE;
            if (first) {
                utf16.Begin(buffer, got);
                first = false;
            }
            // Looks at the block before expat does, so a bad surrogate is reported with its own
            // message and line.
            if (const std::optional<unsigned long> line = utf16.Follow(buffer, got, last == XML_TRUE)) {
                fault.error = "an unpaired UTF-16 surrogate";
                fault.line = *line;
                return false;
            }
            // Returns with the fault left empty, which tells Run to take the reason from a
            // callback's stop or from expat.
            if (XML_ParseBuffer(parser, static_cast<int>(got), last) != XML_STATUS_OK) {
                return false;
            }
            if (last) {
                return true;
            }
        }
    });
}

} // namespace

// The parser is made once and kept for the files to come, which is why ReadOpenFile may replace it
// through a reference.
DescriptionFileReader::DescriptionFileReader() : parser_(NewParser()) {}

EsiReadResult DescriptionFileReader::Read(const std::wstring& path) {
    // Sharing for writing lets a file be read that a program still holds open to write, so its
    // length may change during the read; ReadOpenFile copes with that.
    UniqueFileHandle file = MakeUniqueFile(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                       nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    EsiReadResult result;
    if (!file) {
        result.error = "the file cannot be opened";
        return result;
    }
    LARGE_INTEGER size{};
    // The limit is checked before anything is parsed, so a file above it costs no parsing time.
    if (!GetFileSizeEx(file.get(), &size) || static_cast<unsigned long long>(size.QuadPart) > kLargestDescriptionFile) {
        result.error = "the file is too large";
        return result;
    }
    Reader reader;
    result = ReadOpenFile(parser_, used_, reader, file.get(), static_cast<uint64_t>(size.QuadPart), nullptr);
    if (!reader.UndeclaredAndNotUtf8()) {
        return result;
    }
    // Files written by hand in a Western editor often hold Latin-1 bytes and say nothing.
    LARGE_INTEGER start{};
    // The first pass moved the file position, and ReadOpenFile reads from where the file stands.
    if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN)) {
        return result;
    }
    // A new Reader, since the first one still holds the frames and objects of the pass that
    // failed.
    Reader again;
    EsiReadResult reread = ReadOpenFile(parser_, used_, again, file.get(), static_cast<uint64_t>(size.QuadPart),
                                        kUndeclaredFallbackEncoding);
    // If the fallback fails as well, the first error is returned: it concerns the file as written,
    // while the second rests on an assumed encoding.
    if (!reread.description) {
        return result;
    }
    reread.notes.insert(reread.notes.begin(),
                        EsiNote{0, "no encoding is declared and the bytes are not UTF-8: read as windows-1252", true});
    return reread;
}

} // namespace qxecatddm
