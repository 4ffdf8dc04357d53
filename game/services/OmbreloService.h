#pragma once
// The publisher's analytics hook: called at start-up, stage start and stage end; it does nothing.

class OmbreloService {
public:
    static OmbreloService& Instance() {
        static OmbreloService instance;
        return instance;
    }
    void InitOmbrelo() {}
    void AnalyticsStageStart(int) {}
    void AnalyticsStageClear(bool, int) {}
};
