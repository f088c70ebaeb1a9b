/*
 * Runs a script's statements one after another against a loaded module and reports the first that
 * goes wrong. One PageRun serves the whole script, because the list of init commands has to last
 * from statement to statement. For a call it checks what the statement needs, finds the export by
 * name, packs the arguments into engine handles, makes the call and holds the answer against what
 * the script expects. Values to store are only appended to the caller's list, in script order; the
 * bag itself is just read here.
 */
#include "HostPageRun.h"

#include "HostPageExports.h"
#include "HostResultText.h"
#include "HostResults.h"
#include "HostRuntimeHandles.h"
#include "HostUtf8.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace {

// The export under the type the host's pages know it by.
template <typename Function>
Function As(FARPROC function) noexcept {
    // Nothing checks the type against the export, so each caller has to pick the one that
    // HostPageExports.h gives for that function. The step through void* avoids compiler warnings
    // about casts between unlike function types.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(function));
}

// Prefix, eight digits and terminator take 11 of the 16 bytes. An answer of -1 shows as
// 0xFFFFFFFF.
std::string Hex(ULONG value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", value);
    return text;
}

// Messages are put together in UTF-8 and widened once, in RunPageActions.
std::string Narrow(const std::wstring& text) {
    std::string utf8;
    AppendUtf8(text, utf8);
    return utf8;
}

std::wstring WideFromAnsi(const std::string& bytes) {
    // MultiByteToWideChar fails on a length of zero, so an empty text returns before it.
    if (bytes.empty()) {
        return {};
    }
    // Measures first, then converts. As the length is given, no terminating null is added and
    // nulls inside the bytes are kept.
    const int size = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), size);
    return wide;
}

// One run of a script's statements against a page's bag and the module.
class PageRun {
public:
    // Both are borrowed: no reference is added and nothing is freed, so they have to outlive the
    // run. Either may be null, which becomes an error only when a statement needs it; init-command
    // edits need neither.
    PageRun(IovProjectPropertyBag* bag, HMODULE module) noexcept : bag_(bag), module_(module) {}

    // An empty text when the statement ran as the script expects, else what went wrong.
    std::string Run(const HostPageCall& call, HostPageStores& stores);
    std::string Run(const HostInitCmdEdit& edit);

private:
    // What one export gave back. Each call sets returned; byte and text stay zero or empty unless
    // the export has such an answer.
    struct Answer {
        // Held as raw bits, so that it compares with the expected value without regard to sign.
        ULONG returned = 0;
        BYTE byte = 0;
        std::wstring text;
    };

    std::string LogicItem(std::int32_t& item) const;
    std::string Call(const HostPageCall& call, FARPROC function, std::int32_t item, Answer& answer);
    static std::string ValidateProfiles(const std::vector<HostCallArgument>& arguments, FARPROC function,
                                        HostRuntimeHandles& handles, Answer& answer);
    // The page's list as an array handle of the engine; null when the engine has no memory.
    HostHandle InitCmdArray(HostRuntimeHandles& handles) const;
    // The module's array as a list, its handles taken over by handles.
    static std::vector<HostInitCmd> ReadInitCmdArray(HostHandle array, HostRuntimeHandles& handles);

    IovProjectPropertyBag* bag_;
    HMODULE module_;
    // Starts empty, so a SetInitCmd before any GetInitCmd or add sends an array with a count of 0.
    std::vector<HostInitCmd> initCmds_;
};

// item is written only on success. The bag's own error is put into the message, since a missing
// value and a wrong type would otherwise look alike.
std::string PageRun::LogicItem(std::int32_t& item) const {
    if (bag_ == nullptr) {
        return "\"item\" needs a property page: a program file has no bag";
    }
    LONG value = 0;
    const HRESULT read = bag_->GetInt32(L"_logicItemPtr", &value);
    if (FAILED(read)) {
        return "the page's bag gives no \"_logicItemPtr\": " + Narrow(HostResultText(read));
    }
    item = static_cast<std::int32_t>(value);
    return {};
}

HostHandle PageRun::InitCmdArray(HostRuntimeHandles& handles) const {
    std::vector<HostInitCmdCluster> clusters;
    clusters.reserve(initCmds_.size());
    for (const HostInitCmd& command : initCmds_) {
        HostInitCmdCluster cluster{};
        cluster.comment = handles.Counted(static_cast<std::int32_t>(command.comment.size()), command.comment.data(),
                                          command.comment.size());
        cluster.data =
            handles.Counted(static_cast<std::int32_t>(command.data.size()), command.data.data(), command.data.size());
        // The handles made so far stay with handles, so the early return has nothing to clean up.
        if (cluster.comment == nullptr || cluster.data == nullptr) {
            return nullptr;
        }
        cluster.sourceState = command.sourceState;
        cluster.destinationState = command.destinationState;
        cluster.objectIndex = command.objectIndex;
        cluster.objectSubIndex = command.objectSubIndex;
        cluster.dependOnSlot = command.dependOnSlot ? 1 : 0;
        clusters.push_back(cluster);
    }
    // The count is in commands, the size in bytes: three commands give a count of 3 and 60 bytes,
    // as a packed cluster has 20.
    return handles.Counted(static_cast<std::int32_t>(clusters.size()), clusters.data(),
                           clusters.size() * sizeof(HostInitCmdCluster));
}

std::vector<HostInitCmd> PageRun::ReadInitCmdArray(HostHandle array, HostRuntimeHandles& handles) {
    std::vector<HostInitCmd> read;
    const std::int32_t count = HostRuntimeHandles::Count(array);
    // A negative count is taken as an empty array; cast to size_t it would ask for a huge vector.
    std::vector<HostInitCmdCluster> clusters(count > 0 ? static_cast<size_t>(count) : 0);
    if (!clusters.empty()) {
        // The clusters start behind the 32-bit count, at byte 4. memcpy makes no demand on how
        // they are aligned there.
        std::memcpy(clusters.data(), *array + sizeof count, clusters.size() * sizeof(HostInitCmdCluster));
    }
    // Every string handle is the host's now, whatever else fails.
    for (const HostInitCmdCluster& cluster : clusters) {
        handles.Adopt(cluster.comment);
        handles.Adopt(cluster.data);
    }
    // Copying the texts may run out of memory, which is why it waits for a second pass.
    for (const HostInitCmdCluster& cluster : clusters) {
        HostInitCmd command;
        command.comment = HostRuntimeHandles::Bytes(cluster.comment);
        command.data = HostRuntimeHandles::Bytes(cluster.data);
        command.sourceState = cluster.sourceState;
        command.destinationState = cluster.destinationState;
        command.objectIndex = cluster.objectIndex;
        command.objectSubIndex = cluster.objectSubIndex;
        // Any non-zero byte counts as true. InitCmdArray sends back exactly 1, so another value
        // does not survive the round trip.
        command.dependOnSlot = cluster.dependOnSlot != 0;
        read.push_back(std::move(command));
    }
    return read;
}

std::string PageRun::ValidateProfiles(const std::vector<HostCallArgument>& arguments, FARPROC function,
                                      HostRuntimeHandles& handles, Answer& answer) {
    std::vector<HostProfileValidationCluster> clusters;
    for (const HostCallArgument& profile : arguments) {
        // Zeroed, so an entry that the module does not fill in comes back with zeros and a null
        // handle, not with stray bytes.
        HostProfileValidationCluster cluster{};
        cluster.profileName =
            handles.Counted(static_cast<std::int32_t>(profile.text.size()), profile.text.data(), profile.text.size());
        if (cluster.profileName == nullptr) {
            return "the host run-time engine has no memory for the profile names";
        }
        clusters.push_back(cluster);
    }
    // Two profiles make a count of 2 and 26 bytes, as a packed cluster has 13.
    HostHandle array = handles.Counted(static_cast<std::int32_t>(clusters.size()), clusters.data(),
                                       clusters.size() * sizeof(HostProfileValidationCluster));
    if (array == nullptr) {
        return "the host run-time engine has no memory for the profiles";
    }
    answer.returned = static_cast<ULONG>(As<HostValidationFunction>(function)(&array));
    // clusters is only the host's copy of what was sent; the status, flag and text handle of each
    // profile are read from the engine's block.
    std::memcpy(clusters.data(), *array + sizeof(std::int32_t), clusters.size() * sizeof(HostProfileValidationCluster));
    for (const HostProfileValidationCluster& cluster : clusters) {
        handles.Adopt(cluster.outText);
    }
    // Status 3, flag 1 and the text bad give the line "3 1 bad". to_wstring promotes the flag's
    // byte to int, so it prints as a number and not as a character. Lines are joined by a newline,
    // with none at the end.
    for (size_t i = 0; i < clusters.size(); ++i) {
        answer.text += (i == 0 ? L"" : L"\n") + std::to_wstring(clusters[i].status) + L" " +
                       std::to_wstring(clusters[i].flag) + L" " +
                       WideFromAnsi(HostRuntimeHandles::Bytes(clusters[i].outText));
    }
    return {};
}

// The returned text tells only of trouble in making the call. Whether the export's own answer is
// acceptable is judged afterwards by Run, so a failing result code still gives an empty text here.
std::string PageRun::Call(const HostPageCall& call, FARPROC function, std::int32_t item, Answer& answer) {
    const auto& arguments = call.arguments;
    // Every handle of the call, the module's too, is disposed of when it returns.
    HostRuntimeHandles handles;
    if (!handles.Loaded()) {
        return "the host run-time engine \"ovrt.dll\" cannot be loaded";
    }
    switch (call.function->function) {
        case HostPageExport::SetInitCmd:
        case HostPageExport::GetInitCmd: {
            // The two exports share a signature and differ in direction: SetInitCmd gets a filled
            // array, GetInitCmd starts from null and hands one back.
            const bool write = call.function->function == HostPageExport::SetInitCmd;
            HostHandle array = write ? InitCmdArray(handles) : nullptr;
            if (write && array == nullptr) {
                return "the host run-time engine has no memory for the init commands";
            }
            const HostHandle given = array;
            answer.returned = static_cast<ULONG>(As<HostItemArrayFunction>(function)(item, &array));
            // An array built here is already held by handles, so only a handle that the module put
            // in its place is adopted. For GetInitCmd given is null, so whatever the module made
            // counts as new.
            if (array != given) {
                handles.Adopt(array);
            }
            if (!write) {
                // What the module made is the host's even when it failed half-way.
                std::vector<HostInitCmd> read = ReadInitCmdArray(array, handles);
                // A failed GetInitCmd leaves the page's list as it was; the array was read only to
                // take over its handles.
                if (answer.returned == 0) {
                    initCmds_ = std::move(read);
                }
            }
            return {};
        }
        case HostPageExport::CheckNameConflict:
            // arguments[1] is there because ReadPageCall accepts this function only with exactly
            // two arguments. The indexed accesses below rest on the same check.
            answer.returned = static_cast<ULONG>(
                As<HostNameCheckFunction>(function)(item, arguments[1].text.c_str()));
            return {};
        case HostPageExport::IsPositionAvailable:
        case HostPageExport::IsSlotAvailable:
            // The export answers an unsigned byte, so returned lies between 0 and 255. The number
            // fits 16 bits, since ReadArgument refuses more for this kind.
            answer.returned = As<HostPlaceCheckFunction>(function)(
                item, static_cast<std::uint16_t>(arguments[1].number));
            return {};
        case HostPageExport::IsFactoryFresh:
            // Two answers come back: the result code in returned, which Run judges, and the byte,
            // which is what store keeps.
            answer.returned = static_cast<ULONG>(As<HostFactoryFreshFunction>(function)(item, &answer.byte));
            return {};
        case HostPageExport::CanUseAdapter:
            answer.returned = static_cast<ULONG>(
                As<HostAdapterCheckFunction>(function)(item, arguments[1].number, &answer.byte));
            return {};
        case HostPageExport::GetUsedSlotNum: {
            HostHandle array = nullptr;
            answer.returned = static_cast<ULONG>(As<HostItemArrayFunction>(function)(item, &array));
            handles.Adopt(array);
            const std::int32_t count = HostRuntimeHandles::Count(array);
            // Slot i is a 32-bit number at byte 4 + 4 * i, so the third is read from byte 12. A
            // count of zero or less leaves the text empty.
            for (std::int32_t i = 0; i < count; ++i) {
                std::int32_t slot = 0;
                std::memcpy(&slot, *array + sizeof count + i * sizeof slot, sizeof slot);
                answer.text += (i == 0 ? L"" : L" ") + std::to_wstring(slot);
            }
            return {};
        }
        case HostPageExport::ValidateDeviceProfiles:
            return ValidateProfiles(arguments, function, handles, answer);
        case HostPageExport::GetModuleList: {
            HostHandle vendors = nullptr;
            HostHandle products = nullptr;
            answer.returned = static_cast<ULONG>(As<HostModuleListFunction>(function)(item, &vendors, &products));
            handles.Adopt(vendors);
            handles.Adopt(products);
            // Entries are read in pairs, but each array has its own count; the smaller one keeps
            // the loop within both. Counts of 3 and 2 give two entries.
            const std::int32_t count =
                std::min(HostRuntimeHandles::Count(vendors), HostRuntimeHandles::Count(products));
            for (std::int32_t i = 0; i < count; ++i) {
                std::uint16_t vendor = 0;
                std::uint16_t product = 0;
                // Entries here are 16 bits wide, so the third is at byte 4 + 2 * 2 = 8. They print
                // in decimal: 0x10 and 0x20 give "16:32".
                std::memcpy(&vendor, *vendors + sizeof count + i * sizeof vendor, sizeof vendor);
                std::memcpy(&product, *products + sizeof count + i * sizeof product, sizeof product);
                answer.text += (i == 0 ? L"" : L" ") + std::to_wstring(vendor) + L":" + std::to_wstring(product);
            }
            return {};
        }
        case HostPageExport::ConvertMBCSToUTF8:
        case HostPageExport::ConvertUTF8ToMBCS: {
            const std::string& in = arguments[0].text;
            const HostHandle text = handles.Counted(static_cast<std::int32_t>(in.size()), in.data(), in.size());
            if (text == nullptr) {
                return "the host run-time engine has no memory for the text";
            }
            HostHandle converted = nullptr;
            answer.returned = static_cast<ULONG>(As<HostConversionFunction>(function)(text, &converted));
            handles.Adopt(converted);
            const std::string bytes = HostRuntimeHandles::Bytes(converted);
            // The two converters differ only in the encoding of what they return, so the
            // signature's answer picks the decoder.
            answer.text = call.function->answer == HostPageExportSignature::Answer::Utf8Text ? WideFromUtf8(bytes)
                                                                                              : WideFromAnsi(bytes);
            return {};
        }
    }
    return "the kit cannot call this function";
}

// Expects a call as ReadPageCall builds it, with a function and arguments that fit it. What the
// statement needs is checked before the export is called, so a call without its bag, item or
// module never reaches the module.
std::string PageRun::Run(const HostPageCall& call, HostPageStores& stores) {
    const std::string name = call.function->name;
    if (!call.storeKey.empty() && bag_ == nullptr) {
        return name + ": \"store\" needs a property page: a program file has no bag";
    }
    std::int32_t item = 0;
    std::string wrong;
    // In the export table the item is always the first argument. The converters and
    // ValidateDeviceProfiles start with a text instead and so can run without a bag.
    if (call.function->arguments.front() == HostCallArgumentKind::Item) {
        wrong = LogicItem(item);
    }
    if (!wrong.empty()) {
        return name + ": " + wrong;
    }
    if (module_ == nullptr) {
        return "no provider module is loaded to call " + name;
    }
    const FARPROC function = ::GetProcAddress(module_, name.c_str());
    if (function == nullptr) {
        return "the module exports no " + name;
    }
    Answer answer;
    wrong = Call(call, function, item, answer);
    if (!wrong.empty()) {
        return name + ": " + wrong;
    }
    // An expect replaces the result-code rule, so a script can demand a failure: "expect -1"
    // passes when the export returns 0xFFFFFFFF, and a return of 0 is then the error.
    if (call.expected) {
        if (answer.returned != *call.expected) {
            return name + " answered " + Hex(answer.returned) + ", expected " + Hex(*call.expected);
        }
    } else if (call.function->answersResultCode && answer.returned != 0) {
        return name + " failed: " + Narrow(HostResultText(static_cast<HRESULT>(answer.returned)));
    }
    // Reached only when the answer was accepted. A call that met an expected failure also stores,
    // with whatever the export left in the answer.
    if (!call.storeKey.empty()) {
        using Kept = HostPageExportSignature::Answer;
        const Kept kept = call.function->answer;
        HostProperty stored;
        stored.persist = true;
        const bool number = kept == Kept::Returned || kept == Kept::Byte;
        stored.type = number ? HostProperty::Type::Int32 : HostProperty::Type::Text;
        // The cast brings the sign back, so 0xFFFFFFFF is stored as -1; a byte stays between 0 and
        // 255. For a text answer the number is set too, but the type marks the value as text.
        stored.number = kept == Kept::Byte ? answer.byte : static_cast<LONG>(answer.returned);
        stored.text = std::move(answer.text);
        stores.emplace_back(call.storeKey, std::move(stored));
    }
    return {};
}

std::string PageRun::Run(const HostInitCmdEdit& edit) {
    using Kind = HostInitCmdEdit::Kind;
    // Checked ahead of the switch, because neither erase nor the index operator checks its
    // position. With two commands held, 0 and 1 are good and 2 is refused; in an empty list every
    // position is.
    if ((edit.kind == Kind::Edit || edit.kind == Kind::Remove) && edit.position >= initCmds_.size()) {
        return "the page holds no init command " + std::to_string(edit.position) + " (it holds " +
               std::to_string(initCmds_.size()) + ")";
    }
    switch (edit.kind) {
        case Kind::Clear:
            initCmds_.clear();
            break;
        case Kind::Remove:
            // The commands behind the removed one move up, so a later edit or remove has to count
            // from the new places.
            initCmds_.erase(initCmds_.begin() + static_cast<std::ptrdiff_t>(edit.position));
            break;
        case Kind::Add:
        case Kind::Edit: {
            // The fields go into a separate command that reaches the list only at the end, so
            // running out of memory while one is applied leaves the list as it was.
            HostInitCmd command = edit.kind == Kind::Edit ? initCmds_[edit.position] : HostInitCmd{};
            for (const auto& [field, value] : edit.fields) {
                ApplyInitCmdField(command, field, value);
            }
            if (edit.kind == Kind::Edit) {
                initCmds_[edit.position] = std::move(command);
            } else {
                initCmds_.push_back(std::move(command));
            }
            break;
        }
    }
    return {};
}

} // namespace

HRESULT RunPageActions(const HostProgramScript& script, IovProjectPropertyBag* bag, HMODULE module,
                       HostPageStores& stores, std::wstring& error) {
    // Made anew for each run, so init commands do not carry over from one script to the next.
    PageRun run(bag, module);
    for (const HostPageAction& action : script.actions) {
        const std::string wrong =
            std::visit([&](const auto& statement) {
                // The overloads take different parameters, so the choice has to be made at compile
                // time; a plain if would have to compile both calls for both types.
                if constexpr (std::is_same_v<std::decay_t<decltype(statement)>, HostPageCall>) {
                    return run.Run(statement, stores);
                } else {
                    return run.Run(statement);
                }
            }, action.statement);
        if (!wrong.empty()) {
            error = script.name + L":" + std::to_wstring(action.line) + L": " + WideFromUtf8(wrong);
            return kHostPageCallFailed;
        }
    }
    return S_OK;
}
