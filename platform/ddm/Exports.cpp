/*
 * Gives C callers the manager object and the report on the profile files. No exception may leave
 * these functions: creation turns one into a null pointer, and the report leaves it to the guard
 * macro at its end.
 */
#include "ConfDDManagerObject.h"
#include "DdmCallGuard.h"
#include "ListReply.h"
#include "ProfileCatalog.h"
#include "PropertyValue.h"
#include "Utf8Text.h"

#include <new>

extern "C" ConfDDManager* __cdecl qxECATCreateConfDDManager() try {
    return new qxecatddm::ConfDDManagerObject();
} catch (...) {
    return nullptr;
}

extern "C" int32_t __cdecl qxECATGetProfileReport(uint32_t* readFiles, uint32_t* refusedFiles, uint32_t capacity,
                                                  DDProfileNoteRecord* buffer, uint32_t* count) try {
    // ReplyList checks the same, but only after the catalog was brought up to date and the two
    // file counts were written; a bad call is to do neither.
    if (count == nullptr || (capacity > 0 && buffer == nullptr)) {
        return kDDInvalidArgument;
    }
    const qxecatddm::ProfileCatalog::Report report = qxecatddm::ProfileCatalog::Instance().CurrentReport();
    if (readFiles != nullptr) {
        *readFiles = report.readCount;
    }
    if (refusedFiles != nullptr) {
        *refusedFiles = report.refusedCount;
    }
    // With 5 notes, capacity 0 sets *count to 5, and capacity 3 fills three records and sets it to
    // 3.
    return qxecatddm::ReplyList(static_cast<uint32_t>(report.notes.size()), capacity, buffer, count,
                                [&](uint32_t i, DDProfileNoteRecord& record) {
                                    const qxecatddm::IndexNote& note = report.notes[i];
                                    qxecatddm::FillText(record.file, note.file);
                                    record.line = note.line;
                                    record.kind = static_cast<uint32_t>(note.kind);
                                    qxecatddm::FillText(record.reason, qxecatddm::Utf8ToUtf16(note.reason));
                                });
}
QX_DDM_CATCH_RETURN()
