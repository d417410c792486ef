#include "combat/hit_labels.h"

#include "engine/app.h"
#include "screens/view_settings.h"

HitLabel HitLabels[HitLabelCount];

int32_t IsTimeStopped() { return TimeStopped ? 1 : 0; }

void ShowHitReports(uint16_t*, int32_t) {
    if (FloatingTextHidden) return;
    for (HitLabel& label : HitLabels) {
        if (label.life == 0) continue;
        if (!IsTimeStopped()) --label.life;
        if (label.life == 0) label.unit = nullptr;
    }
}
