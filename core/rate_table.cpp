#include "core/rate_table.h"

#include "core/form_operations.h"
#include "core/form_values.h"
#include "core/number_format.h"
#include "core/numeric.h"

#include <cstdint>

namespace ombrix {

std::string formatRate(double rateMbps) {
    if (rateMbps >= 1.0) {
        const std::int32_t hundredths = truncToInt32(rateMbps * 100.0);
        const double cut = static_cast<double>(hundredths) * 0.01;
        return formatGeneral(cut) + " Mb/s";
    }
    return formatInt(truncToInt32(rateMbps * 1024.0)) + " kb/s";
}

void refreshRate(FormValues& values, FormOperations& form) {
    const int resolution = form.selectedIndex(FormList::Resolution);
    std::optional<double> rate;
    if (resolution >= 0 && resolution < static_cast<int>(ResolutionList.size())) {
        const int standard = form.selectedIndex(FormList::Standard);
        const int frameRate = form.selectedIndex(FormList::FrameRate);
        rate = recommendedRate(resolution, standard, frameRate);
    }
    // Without a rate the working rate already holds MB per hour; converting it again would
    // show it as Mb/s and multiply it by 450 a second time, so both stay as they are.
    if (rate) {
        values.m_dRate = *rate;
        values.m_strBitRate = formatRate(values.m_dRate);
        values.m_dRate = values.m_dRate * kMegabytesPerHourPerMbps;
    }
    form.rewrite();
}

} // namespace ombrix
