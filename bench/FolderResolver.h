#pragma once

#include "qx/kfe/osdep/Path.h"
#include "source/c/ovhw/IncludePathResolver.h"

namespace bench {

// Include paths name files of one folder, as the chassis item's own resolver does for the
// component folder.
class FolderResolver : public ovhw::IncludePathResolver {
public:
    explicit FolderResolver(const ovhw::Text& folder) : folder_(folder) {}

    ovhw::AnsiText& resolve(ovhw::AnsiText& out, const ovhw::Text& path) override {
        out = ovhw::AnsiText(qx::kfe::osdep::CombinePath(folder_, path));
        return out;
    }

private:
    ovhw::Text folder_;
};

} // namespace bench
