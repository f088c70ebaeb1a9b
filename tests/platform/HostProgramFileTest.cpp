// The stand-in host's program files and property pages, run from their scripts.

#include "HostProgramFile.h"
#include "HostProgramScript.h"
#include "HostPropertyBag.h"
#include "HostProject.h"
#include "HostResultText.h"
#include "HostResults.h"
#include "HostServicesObject.h"
#include "framework/CqxBSTR.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using paxum::test::TemporaryFolder;

// The text is passed on as a null-terminated string, so it ends at the first embedded null. Where
// the result is used as a temporary, its pointer is valid only until the end of that call.
CqxBSTR Bstr(const std::wstring& text) {
    return CqxBSTR(qx::kfe::StringBase<wchar_t>(text.c_str()));
}

// Cuts each wide character down to one byte, which is good enough for printing ASCII messages when
// an assertion fails and for nothing else.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

TEST(HostProgramScriptTest, ReadsOutputsEditsAndTheConfirmation) {
    HostProgramScript script;
    std::wstring error;
    // The script mixes what the reader has to tolerate: a byte order mark, a comment, both line
    // endings, spaces around a line, an empty line and a last line without a line end.
    ASSERT_EQ(S_OK, ParseProgramScript("\xEF\xBB\xBF# a page\r\n"
                                       "output 3 = 1\n"
                                       "  output 5 = 4294967295  \n"
                                       "\n"
                                       "set ECAT.Name text \"Line \\\"A\\\" \\\\ 1\"\n"
                                       "set ECAT.Adapter.Index uint32 2\n"
                                       "set ECAT.Flag boolean true\n"
                                       "set ECAT.Offset int64 -9000000000\n"
                                       "confirm no",
                                       L"page.gd", script, error))
        << Narrow(error);
    // The second value is the largest unsigned 32-bit number and must not be cut off or read as
    // signed.
    EXPECT_EQ((std::map<ULONG, ULONG>{{3, 1}, {5, 4294967295u}}), script.outputs);
    ASSERT_EQ(4u, script.edits.size());
    EXPECT_EQ(L"ECAT.Name", script.edits[0].first);
    EXPECT_EQ(L"Line \"A\" \\ 1", script.edits[0].second.text);
    EXPECT_EQ(HostProperty::Type::UInt32, script.edits[1].second.type);
    EXPECT_EQ(2, script.edits[1].second.number);
    // The word true is stored as the number 1; booleans share the number field with the integer
    // types.
    EXPECT_EQ(1, script.edits[2].second.number);
    // This is below the smallest signed 32-bit number, -2147483648, so the number field has to be
    // wider than 32 bits.
    EXPECT_EQ(-9000000000LL, script.edits[3].second.number);
    // A set line has no place for a persist flag; its value is marked as persistent.
    EXPECT_TRUE(script.edits[3].second.persist);
    EXPECT_FALSE(script.confirmed);

    HostProgramScript empty;
    ASSERT_EQ(S_OK, ParseProgramScript("", L"empty.gd", empty, error));
    EXPECT_TRUE(empty.confirmed) << "a page without a confirmation is confirmed";
}

TEST(HostProgramScriptTest, ALineThatBreaksTheFormatNamesTheFileAndLine) {
    const struct {
        const char* text;
        const wchar_t* error;
    } cases[] = {
        {"output 1 = 2\nouput 1 = 2", L"a.gd:2: unknown line \"ouput\" (output, set, confirm, call or initcmd)"},
        {"output 1 2", L"a.gd:1: expected \"output INDEX = NUMBER\" with unsigned 32-bit numbers"},
        {"output 1 = -1", L"a.gd:1: expected \"output INDEX = NUMBER\" with unsigned 32-bit numbers"},
        {"output 1 = 4294967296", L"a.gd:1: expected \"output INDEX = NUMBER\" with unsigned 32-bit numbers"},
        {"output 1 = 2\noutput 1 = 3", L"a.gd:2: output 1 is given twice"},
        {"set K float 1", L"a.gd:1: expected \"set KEY TYPE VALUE\" with TYPE boolean, int32, uint32, int64 or text"},
        {"set K uint32", L"a.gd:1: expected \"set KEY TYPE VALUE\" with TYPE boolean, int32, uint32, int64 or text"},
        {"set K uint32 -1", L"a.gd:1: value \"-1\" is not an unsigned 32-bit number"},
        {"set K text unquoted", L"a.gd:1: the text of \"set\" is one double-quoted text, with \\\" and \\\\ inside"},
        {"set K text \"a\" b\"", L"a.gd:1: the text of \"set\" is one double-quoted text, with \\\" and \\\\ inside"},
        {"set K text \"a\\n\"", L"a.gd:1: the text of \"set\" is one double-quoted text, with \\\" and \\\\ inside"},
        {"confirm maybe", L"a.gd:1: expected \"confirm yes\" or \"confirm no\""},
        {"confirm yes\nconfirm yes", L"a.gd:2: the confirmation is given twice"},
        {"set K text \"\xC3\"", L"a.gd:1: the line is not UTF-8"},
    };
    for (const auto& row : cases) {
        HostProgramScript script;
        // An entry from before the call. Some rows fail only on their second line, so the reader
        // must not have touched the caller's script when it gives up.
        script.outputs[9] = 9;
        std::wstring error;
        EXPECT_EQ(kHostInvalidProgramFile, ParseProgramScript(row.text, L"a.gd", script, error)) << row.text;
        EXPECT_EQ(row.error, error) << row.text;
        EXPECT_EQ(1u, script.outputs.count(9)) << "a failed read leaves the script as it was";
    }
}

TEST(HostProgramScriptTest, ReadsCallsAndInitCommandEditsInLineOrder) {
    HostProgramScript script;
    std::wstring error;
    // Eight lines that are sorted into two lists: the set line becomes an edit, while calls and
    // init-command lines become actions in the order they appear.
    ASSERT_EQ(S_OK, ParseProgramScript("call GetInitCmd item initcmds\n"
                                       "initcmd edit 1 data=\"0A 0B\" slot=yes\n"
                                       "set ECAT.Name text \"x\"\n"
                                       "call CheckNameConflict item \"Axis \\\"1\\\"\" expect -2 store _check\n"
                                       "call IsPositionAvailable item 0xFFFF expect 0x1\n"
                                       "initcmd add index=0x1C12 sub=255 from=2 to=4294967295 comment=\"a b\"\n"
                                       "initcmd remove 0\n"
                                       "initcmd clear\n",
                                       L"page.gd", script, error))
        << Narrow(error);
    EXPECT_EQ(L"page.gd", script.name);
    EXPECT_EQ(1u, script.edits.size()) << "set lines stay edits";
    ASSERT_EQ(7u, script.actions.size());
    const size_t lines[] = {1, 2, 4, 5, 6, 7, 8};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(lines[i], script.actions[i].line);
    }
    // std::get throws when the action holds the other kind of statement, so a wrongly sorted line
    // fails the test here.
    const auto& get = std::get<HostPageCall>(script.actions[0].statement);
    EXPECT_EQ(HostPageExport::GetInitCmd, get.function->function);
    // Without "expect" there is no expected value at all, which is different from expecting 0.
    EXPECT_FALSE(get.expected);
    EXPECT_TRUE(get.storeKey.empty());

    const auto& edit = std::get<HostInitCmdEdit>(script.actions[1].statement);
    EXPECT_EQ(HostInitCmdEdit::Kind::Edit, edit.kind);
    EXPECT_EQ(1u, edit.position);
    ASSERT_EQ(2u, edit.fields.size());
    // The data stays as the text that was written; reading the script does not turn it into bytes.
    // The word yes, by contrast, has become the number 1.
    EXPECT_EQ("0A 0B", edit.fields[0].second.text);
    EXPECT_EQ(1u, edit.fields[1].second.number);

    const auto& check = std::get<HostPageCall>(script.actions[2].statement);
    // The word item counts as an argument, so the quoted name is the second one, at index 1.
    ASSERT_EQ(2u, check.arguments.size());
    EXPECT_EQ("Axis \"1\"", check.arguments[1].text);
    // The expected result is kept as an unsigned 32-bit number, so -2 is stored as 4294967294. The
    // fallback 0 differs from that, so a missing expectation would fail as well.
    EXPECT_EQ(static_cast<ULONG>(-2), check.expected.value_or(0));
    EXPECT_EQ(L"_check", check.storeKey);
    const auto& position = std::get<HostPageCall>(script.actions[3].statement);
    // Numbers may be written in hexadecimal. 0xFFFF is 65535, the highest value this argument
    // accepts.
    EXPECT_EQ(0xFFFFu, position.arguments[1].number);
    EXPECT_EQ(1u, position.expected.value_or(0));

    HostInitCmd added;
    // The fields are applied one at a time to a fresh command. Those the line does not mention,
    // here data and slot, keep their defaults, as the last two field checks show.
    for (const auto& [field, value] : std::get<HostInitCmdEdit>(script.actions[4].statement).fields) {
        ApplyInitCmdField(added, field, value);
    }
    EXPECT_EQ(0x1C12, added.objectIndex);
    EXPECT_EQ(255, added.objectSubIndex);
    EXPECT_EQ(2u, added.sourceState);
    EXPECT_EQ(4294967295u, added.destinationState);
    EXPECT_EQ("a b", added.comment);
    EXPECT_EQ("", added.data);
    EXPECT_FALSE(added.dependOnSlot);
    EXPECT_EQ(HostInitCmdEdit::Kind::Remove, std::get<HostInitCmdEdit>(script.actions[5].statement).kind);
    EXPECT_EQ(HostInitCmdEdit::Kind::Clear, std::get<HostInitCmdEdit>(script.actions[6].statement).kind);
}

TEST(HostProgramScriptTest, ACallOrEditThatBreaksTheFormatNamesTheFileAndLine) {
    const struct {
        const char* text;
        const wchar_t* error;
    } cases[] = {
        {"call", L"a.gd:1: expected \"call NAME [ARG ...] [expect VALUE] [store KEY]\""},
        {"call SetInitCmds item initcmds",
         L"a.gd:1: unknown page function \"SetInitCmds\" (SetInitCmd, GetInitCmd, CheckNameConflict, "
         L"IsPositionAvailable, IsSlotAvailable, IsFactoryFresh, CanUseAdapter, GetUsedSlotNum, ConvertMBCSToUTF8, "
         L"ConvertUTF8ToMBCS, ValidateDeviceProfiles, GetModuleList)"},
        {"call ValidateDeviceProfiles",
         L"a.gd:1: ValidateDeviceProfiles takes (a double-quoted text ...): at least 1 argument, not 0"},
        {"call ValidateDeviceProfiles \"a.xml\" b.xml",
         L"a.gd:1: ValidateDeviceProfiles takes (a double-quoted text ...): argument 2 \"b.xml\" is not a "
         L"double-quoted text"},
        {"call ConvertUTF8ToMBCS item",
         L"a.gd:1: ConvertUTF8ToMBCS takes (a double-quoted text): argument 1 \"item\" is not a double-quoted text"},
        {"\ncall SetInitCmd item", L"a.gd:2: SetInitCmd takes (item, initcmds): 2 arguments, not 1"},
        {"call IsFactoryFresh item 1", L"a.gd:1: IsFactoryFresh takes (item): 1 argument, not 2"},
        {"call IsPositionAvailable item 65536",
         L"a.gd:1: IsPositionAvailable takes (item, a number from 0 to 65535): argument 2 \"65536\" is not a "
         L"number from 0 to 65535"},
        {"call IsSlotAvailable 5 1",
         L"a.gd:1: IsSlotAvailable takes (item, a number from 0 to 65535): argument 1 \"5\" is not item"},
        {"call CheckNameConflict item Axis",
         L"a.gd:1: CheckNameConflict takes (item, a double-quoted text): argument 2 \"Axis\" is not a "
         L"double-quoted text"},
        {"call CheckNameConflict item \"Axis", L"a.gd:1: a text of the call has no closing double quote"},
        {"call CanUseAdapter item -1",
         L"a.gd:1: CanUseAdapter takes (item, an unsigned 32-bit number): argument 2 \"-1\" is not an unsigned "
         L"32-bit number"},
        {"call GetInitCmd item initcmds expect", L"a.gd:1: \"expect\" needs a value"},
        {"call GetInitCmd item initcmds expect zero", L"a.gd:1: expect \"zero\": not a 32-bit number"},
        {"call GetInitCmd item initcmds expect 0 expect 1",
         L"a.gd:1: \"expect\" is given twice or out of place (expect VALUE, then store KEY)"},
        {"call GetInitCmd item initcmds store \"K\"", L"a.gd:1: store KEY: the key is a word, not a text"},
        {"initcmd", L"a.gd:1: expected \"initcmd add FIELD=VALUE ...\", \"initcmd edit N FIELD=VALUE ...\", "
                    L"\"initcmd remove N\" or \"initcmd clear\""},
        {"initcmd remove", L"a.gd:1: expected \"initcmd add FIELD=VALUE ...\", \"initcmd edit N FIELD=VALUE ...\", "
                           L"\"initcmd remove N\" or \"initcmd clear\""},
        {"initcmd edit 0", L"a.gd:1: expected \"initcmd add FIELD=VALUE ...\", \"initcmd edit N FIELD=VALUE ...\", "
                           L"\"initcmd remove N\" or \"initcmd clear\""},
        {"initcmd add index=70000", L"a.gd:1: init-command field index: \"70000\" is not a number from 0 to 65535"},
        {"initcmd add sub=256", L"a.gd:1: init-command field sub: \"256\" is not a number from 0 to 255"},
        {"initcmd add slot=1", L"a.gd:1: init-command field slot: \"1\" is not yes or no"},
        {"initcmd add comment=plain", L"a.gd:1: init-command field comment: \"plain\" is not a double-quoted text"},
        {"initcmd add subindex=1",
         L"a.gd:1: unknown init-command field \"subindex\"; expected FIELD=VALUE with FIELD index, sub, from, to, "
         L"slot (yes or no), comment or data"},
        {"initcmd add data", L"a.gd:1: expected FIELD=VALUE with FIELD index, sub, from, to, slot (yes or no), "
                             L"comment or data, not \"data\""},
    };
    for (const auto& row : cases) {
        HostProgramScript script;
        std::wstring error;
        // The code is the same as for broken output and set lines; only the message tells the
        // cases apart.
        EXPECT_EQ(kHostInvalidProgramFile, ParseProgramScript(row.text, L"a.gd", script, error)) << row.text;
        EXPECT_EQ(row.error, error) << row.text;
    }
}

class HostProgramFileTest : public ::testing::Test {
protected:
    // The project owns the services object, so services_ must not be used once the project has
    // been reset. A derived fixture therefore does its own clean-up before it calls this.
    void TearDown() override {
        project_->Close();
        project_.Reset();
        EXPECT_EQ(0, HostLiveObjectCount());
    }

    // The temporary BSTR lives until the end of the statement, which covers the whole call.
    // Receive gives the host the place to put the program.
    HRESULT Open(const std::wstring& path, HostComPtr<IovProgramFile>& program) {
        return services_->OpenProgramFile(Bstr(path).Get(), program.Receive());
    }

    HostComPtr<HostProject> project_ = HostProject::Create();
    // Borrowed from project_, without a reference of its own, and therefore declared after it.
    HostServicesObject* services_ = project_->Services();
    TemporaryFolder moduleFolder_;
    TemporaryFolder projectFolder_;
};

TEST_F(HostProgramFileTest, AProgramRecordsItsInputsAndAnswersItsScriptedOutputs) {
    const std::wstring path =
        moduleFolder_.Write(L"HaltCustomFpgaWarning.gd", "output 3 = 1\noutput 5 = 0\nset Ignored text \"x\"\n");
    HostComPtr<IovProgramFile> program;
    ASSERT_EQ(S_OK, Open(path, program));
    // A start value other than zero shows that the failed read below writes 0 into its target.
    ULONG value = 7;
    EXPECT_EQ(E_UNEXPECTED, program->GetNumberOutput(3, &value)) << "nothing is out before the run";
    EXPECT_EQ(0u, value);
    // The three setters fill separate maps, which the recorded run is compared with at the end.
    EXPECT_EQ(S_OK, program->SetInput(0, 1));
    EXPECT_EQ(S_OK, program->SetNumberInput(11, -4));
    EXPECT_EQ(S_OK, program->SetTextInput(9, L"QX-ECAT\\Master", 0));
    // Neither this call nor the next one, with its null text, may leave an input behind: the
    // recorded run holds the text for index 9 alone.
    EXPECT_EQ(E_INVALIDARG, program->SetTextInput(10, L"x", 1));
    EXPECT_EQ(E_POINTER, program->SetTextInput(10, nullptr, 0));
    ASSERT_EQ(S_OK, program->Run());
    EXPECT_EQ(S_OK, program->GetNumberOutput(3, &value));
    EXPECT_EQ(1u, value);
    // An output scripted as 0 succeeds with 0, while index 4 below also yields 0 but with
    // kHostNotFound. Only the result separates the two.
    EXPECT_EQ(S_OK, program->GetNumberOutput(5, &value));
    EXPECT_EQ(0u, value);
    value = 7;
    EXPECT_EQ(kHostNotFound, program->GetNumberOutput(4, &value));
    EXPECT_EQ(0u, value);
    EXPECT_EQ(S_OK, program->Close());
    // Closing is final: a second Close, another run, and even an output that was readable a moment
    // ago now all fail in the same way.
    EXPECT_EQ(E_UNEXPECTED, program->Close());
    EXPECT_EQ(E_UNEXPECTED, program->Run());
    EXPECT_EQ(E_UNEXPECTED, program->GetNumberOutput(3, &value));

    // One record for one successful run; the Run refused after closing adds none.
    ASSERT_EQ(1u, services_->ProgramRuns().size());
    const HostProgramRun& run = services_->ProgramRuns()[0];
    EXPECT_EQ(path, run.path);
    EXPECT_EQ((std::map<ULONG, LONG>{{0, 1}}), run.inputs);
    EXPECT_EQ((std::map<ULONG, LONG>{{11, -4}}), run.numberInputs);
    EXPECT_EQ((std::map<ULONG, std::wstring>{{9, L"QX-ECAT\\Master"}}), run.textInputs);
}

TEST_F(HostProgramFileTest, AMissingOrBrokenProgramFileDoesNotOpen) {
    HostComPtr<IovProgramFile> program;
    // A missing file and a missing folder are reported with different codes, so both are tried.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), Open(moduleFolder_.Path() + L"\\Missing.gd", program));
    EXPECT_EQ(nullptr, program.Get());
    // A position of 0 means that the message begins with this text. Whatever follows "cannot open"
    // is left unchecked.
    EXPECT_EQ(0u, services_->LastProgramError().find(moduleFolder_.Path() + L"\\Missing.gd: cannot open"));
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND),
              Open(moduleFolder_.Path() + L"\\no-folder\\Missing.gd", program));

    const std::wstring broken = moduleFolder_.Write(L"Broken.gd", "output x = 1\n");
    EXPECT_EQ(kHostInvalidProgramFile, Open(broken, program));
    EXPECT_EQ(nullptr, program.Get());
    // The message names the full path and the line, so a mistake in a script can be found from
    // this text alone.
    EXPECT_EQ(broken + L":1: expected \"output INDEX = NUMBER\" with unsigned 32-bit numbers",
              services_->LastProgramError());
    EXPECT_TRUE(services_->ProgramRuns().empty());
}

TEST_F(HostProgramFileTest, AScriptBesideTheProjectStandsInForTheModulesFile) {
    const std::wstring modulePath = moduleFolder_.Write(L"Dialog.gd", "output 0 = 1\n");
    // The file has the same name as the module's but another value, so the output read below tells
    // which of the two was run.
    projectFolder_.Write(L"Dialog.gd", "output 0 = 2\n");
    services_->SetScriptFolder(projectFolder_.Path());
    HostComPtr<IovProgramFile> program;
    ASSERT_EQ(S_OK, Open(modulePath, program));
    ASSERT_EQ(S_OK, program->Run());
    ULONG value = 0;
    EXPECT_EQ(S_OK, program->GetNumberOutput(0, &value));
    EXPECT_EQ(2u, value);
    EXPECT_EQ(modulePath, services_->ProgramRuns()[0].path) << "the run keeps the name the module gave";

    // Only a file that is there stands in.
    const std::wstring other = moduleFolder_.Write(L"Other.gd", "output 0 = 3\n");
    // The project folder holds no Other.gd, so the module's own path is kept.
    EXPECT_EQ(other, services_->ScriptPathFor(other));
}

class HostPropertyPagesTest : public HostProgramFileTest {
protected:
    // The bags are released first because the base class then expects that no host object is left
    // alive. This override replaces the base version, so it has to call it explicitly.
    void TearDown() override {
        first_.Reset();
        second_.Reset();
        HostProgramFileTest::TearDown();
    }

    // Shows one page per name, with the bag at the same position. The host receives a single count
    // for both arrays, so the caller must pass as many bags as names.
    HRESULT Show(const std::vector<std::wstring>& names, std::vector<HostPropertyBag*> bags) {
        std::vector<CqxBSTR> paths;
        std::vector<BSTR> raw;
        for (const std::wstring& name : names) {
            paths.push_back(Bstr(moduleFolder_.Path() + L"\\" + name));
        }
        // The raw pointers are collected in a second pass, when paths has stopped growing and its
        // elements no longer move. They stay valid because paths lives until the function returns.
        for (const CqxBSTR& path : paths) {
            raw.push_back(path.Get());
        }
        // Each pointer is converted singly to the interface. The array cannot just be
        // reinterpreted, since an interface pointer may differ in address from the object's own.
        std::vector<IovProjectPropertyBag*> interfaces(bags.begin(), bags.end());
        return services_->ShowPropertyPages(Bstr(L"EtherCAT Master Properties").Get(),
                                            static_cast<ULONG>(raw.size()), raw.data(), interfaces.data());
    }

    HostComPtr<HostPropertyBag> first_ = HostPropertyBag::Create();
    HostComPtr<HostPropertyBag> second_ = HostPropertyBag::Create();
};

TEST_F(HostPropertyPagesTest, ConfirmedPagesWriteTheirEditsIntoTheirBags) {
    moduleFolder_.Write(L"General.gd", "set ECAT.Name text \"New\"\nset ECAT.Cycle uint32 1000\nconfirm yes\n");
    moduleFolder_.Write(L"Basic.gd", "set ECAT.Flag boolean false\n");
    // An older value with the persist flag off, so the checks below can show that the edit
    // replaced both the text and the flag.
    ASSERT_EQ(S_OK, first_->SetText(L"ECAT.Name", L"Old", 0));
    // General.gd confirms explicitly and Basic.gd says nothing, which counts as confirmed, so both
    // pages are written.
    ASSERT_EQ(S_OK, Show({L"General.gd", L"Basic.gd"}, {first_.Get(), second_.Get()}));
    ASSERT_NE(nullptr, first_->Find(L"ECAT.Name"));
    EXPECT_EQ(L"New", first_->Find(L"ECAT.Name")->text);
    EXPECT_TRUE(first_->Find(L"ECAT.Name")->persist);
    EXPECT_EQ(1000, first_->Find(L"ECAT.Cycle")->number);
    EXPECT_EQ(HostProperty::Type::Bool, second_->Find(L"ECAT.Flag")->type);
    EXPECT_EQ(nullptr, first_->Find(L"ECAT.Flag")) << "each page edits its own bag";

    // Two pages shown in one call make one dialog record, not two.
    ASSERT_EQ(1u, services_->PageDialogs().size());
    EXPECT_EQ(L"EtherCAT Master Properties", services_->PageDialogs()[0].title);
    EXPECT_EQ(2u, services_->PageDialogs()[0].pages.size());
    EXPECT_EQ(S_OK, services_->PageDialogs()[0].result);
}

TEST_F(HostPropertyPagesTest, ACancelledOrMissingPageWritesNothing) {
    moduleFolder_.Write(L"General.gd", "set ECAT.Name text \"New\"\n");
    moduleFolder_.Write(L"Cancel.gd", "set ECAT.Other text \"x\"\nconfirm no\n");
    // General.gd alone would be confirmed, but the second page cancels. Nothing may be written
    // until all pages have agreed, so the edit of the first page is dropped as well.
    EXPECT_EQ(S_FALSE, Show({L"General.gd", L"Cancel.gd"}, {first_.Get(), first_.Get()}));
    EXPECT_EQ(0u, first_->Count());
    // The same holds when the second page cannot be opened: the first page's edit must not have
    // been written by then.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), Show({L"General.gd", L"Missing.gd"}, {first_.Get(), first_.Get()}));
    EXPECT_EQ(0u, first_->Count());
    EXPECT_EQ(E_INVALIDARG, Show({}, {}));
    // Three calls were made but two dialogs are recorded, with the cancelled one first.
    ASSERT_EQ(2u, services_->PageDialogs().size());
    EXPECT_EQ(S_FALSE, services_->PageDialogs()[0].result);
}

TEST_F(HostPropertyPagesTest, APageScriptAnswersEveryPage) {
    const std::wstring script = projectFolder_.Write(L"answer.txt", "set ECAT.Name text \"Scripted\"\n");
    services_->SetPageScript(script);
    // Neither page file exists. The call succeeds because the page script is read in their place,
    // and its edit goes into the bag of each page.
    ASSERT_EQ(S_OK, Show({L"NotThere.gd", L"NorThis.gd"}, {first_.Get(), second_.Get()}));
    EXPECT_EQ(L"Scripted", first_->Find(L"ECAT.Name")->text);
    EXPECT_EQ(L"Scripted", second_->Find(L"ECAT.Name")->text);
}

// What a page's calls need before they reach a function: the item, the module, the function.
// The engine stands in for a module here: it exports none of the page functions.
TEST_F(HostPropertyPagesTest, ACallThatCannotRunFailsTheDialogBeforeAnythingIsWritten) {
    const HMODULE engine = ::LoadLibraryW(L"ovrt.dll");
    ASSERT_NE(nullptr, engine);
    // The rows expect messages that begin with this path, so every round writes its script to the
    // same file.
    const std::wstring page = moduleFolder_.Path() + L"\\Calls.gd";
    // The field linked says whether the bag holds the item entry that calls look up. The first row
    // has a set line before the failing call and a "confirm no" after it: the failure must win
    // over the cancellation, and K must not be written. Positions count from 0, so after one add
    // the only command is number 0 and editing number 1 fails.
    const struct {
        bool linked;
        HMODULE module;
        const char* text;
        std::wstring error;
    } cases[] = {
        {false, engine, "set K int32 1\ncall GetInitCmd item initcmds\nconfirm no\n",
         page + L":2: GetInitCmd: the page's bag gives no \"_logicItemPtr\": " + HostResultText(kHostNotFound)},
        {true, nullptr, "call IsSlotAvailable item 1\n",
         page + L":1: no provider module is loaded to call IsSlotAvailable"},
        {true, engine, "call CheckNameConflict item \"A\"\n", page + L":1: the module exports no CheckNameConflict"},
        {true, nullptr, "initcmd add index=1\ninitcmd edit 1 data=\"01\"\n",
         page + L":2: the page holds no init command 1 (it holds 1)"},
        {true, nullptr, "initcmd remove 0\n", page + L":1: the page holds no init command 0 (it holds 0)"},
    };
    for (const auto& row : cases) {
        // A fresh bag for each row keeps an entry of one row from reaching the next.
        HostComPtr<HostPropertyBag> bag = HostPropertyBag::Create();
        if (row.linked) {
            // No row gets as far as running a page function, so this number only has to be present
            // in the bag.
            ASSERT_EQ(S_OK, bag->SetInt32(L"_logicItemPtr", 0x1000, 0));
        }
        // The count is 1 for a linked bag and 0 otherwise, so it is taken here and compared after
        // the dialog has failed.
        const size_t before = bag->Count();
        moduleFolder_.Write(L"Calls.gd", row.text);
        services_->SetPageModule(row.module);
        EXPECT_EQ(kHostPageCallFailed, Show({L"Calls.gd"}, {bag.Get()})) << row.text;
        EXPECT_EQ(row.error, services_->LastProgramError());
        EXPECT_EQ(before, bag->Count()) << row.text;
    }
    // The services let go of the module handle before the library is freed, so that they never
    // hold a handle to an unloaded module.
    services_->SetPageModule(nullptr);
    ::FreeLibrary(engine);
}

TEST_F(HostProgramFileTest, AProgramsCallHasNoItemToCall) {
    const std::wstring path = moduleFolder_.Write(L"Program.gd", "output 1 = 7\ncall IsFactoryFresh item\n");
    HostComPtr<IovProgramFile> program;
    // Opening succeeds because the script is well formed. That the call has no item to work on
    // comes out only when the program runs.
    ASSERT_EQ(S_OK, Open(path, program));
    EXPECT_EQ(kHostPageCallFailed, program->Run());
    EXPECT_EQ(path + L":2: IsFactoryFresh: \"item\" needs a property page: a program file has no bag",
              services_->LastProgramError());
    // This call takes no item, so it gets past the first obstacle, but storing its result needs a
    // bag just the same.
    const std::wstring stores = moduleFolder_.Write(L"Stores.gd", "call ConvertMBCSToUTF8 \"x\" store K\n");
    HostComPtr<IovProgramFile> storing;
    ASSERT_EQ(S_OK, Open(stores, storing));
    EXPECT_EQ(kHostPageCallFailed, storing->Run());
    EXPECT_EQ(stores + L":1: ConvertMBCSToUTF8: \"store\" needs a property page: a program file has no bag",
              services_->LastProgramError());
    // A program whose run failed is still open and can be closed normally.
    EXPECT_EQ(S_OK, storing->Close());
    ULONG value = 0;
    // The output line stands before the failing call, yet its value cannot be read: a failed run
    // gives out nothing.
    EXPECT_EQ(E_UNEXPECTED, program->GetNumberOutput(1, &value));
    EXPECT_EQ(S_OK, program->Close());
}

} // namespace
