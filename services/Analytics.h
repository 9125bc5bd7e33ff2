#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "services/AnalyticsWrapper.h"

namespace cubeshot {

/// Owns the analytics wrapper. When created it tells the wrapper whether the platform is a
/// mobile one, registers it under AnalyticsWrapper (mode None) and under IAnalyticsReporter
/// (mode Force), and starts it (`Init`), before any report.
class Analytics final : public engine::ComponentOf<Analytics> {
public:
    Analytics() = default;
    /// A copy owns a wrapper of its own.
    Analytics(const Analytics& other) : engine::ComponentOf<Analytics>(other) {}

    const std::shared_ptr<AnalyticsWrapper>& analyticsWrapper() const { return analyticsWrapper_; }

    void Awake() override;

    void Fields(engine::FieldVisitor&) {}

private:
    const std::shared_ptr<AnalyticsWrapper> analyticsWrapper_ = std::make_shared<AnalyticsWrapper>();
};

}  // namespace cubeshot
