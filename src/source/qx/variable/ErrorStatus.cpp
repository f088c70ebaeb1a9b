/*
 * Keeps a reference-counted location beside an error code; copies share the location and each
 * holds its own reference to it.
 */
#include "source/qx/variable/ErrorStatus.h"

namespace qx::variable {

ErrorStatus::ErrorStatus(const ErrorStatus& other) noexcept
    : failed_(other.failed_), code_(other.code_), location_(other.location_) {
    if (location_ != nullptr) {
        location_->AddRef();
    }
}

ErrorStatus& ErrorStatus::operator=(const ErrorStatus& other) noexcept {
    // The new reference comes before the old one goes, so self-assignment cannot free the
    // location.
    if (other.location_ != nullptr) {
        other.location_->AddRef();
    }
    if (location_ != nullptr) {
        location_->Release();
    }
    failed_ = other.failed_;
    code_ = other.code_;
    location_ = other.location_;
    return *this;
}

ErrorStatus::~ErrorStatus() {
    if (location_ != nullptr) {
        location_->Release();
    }
}

void ErrorStatus::Record(std::uint32_t code, const char* file, std::uint32_t line) noexcept {
    if (IsFailed()) {
        return;
    }
    failed_ = 1;
    code_ = code;
    // IsFailed is false for code 0, so an earlier Record(0) may have left a location here.
    if (location_ != nullptr) {
        location_->Release();
    }
    location_ = ErrorLocation::Create(kModule, file, line);
}

} // namespace qx::variable
