#pragma once
// Runs workflows one at a time from a queue, with a loading overlay on the "Canvas" while they
// run, and logs "<Class> begin", "<Class> end" and "workflow close". The overlay is hidden one
// frame after the last workflow ends, so one added in that frame keeps it on without a flicker.
//
// A workflow whose SDK does not answer within kAnswerTimeout seconds of real time, or whose ad
// is still up after kShowTimeout, is ended through its failure path, so the overlay can never
// stay on screen for good.

#include "engine/core/Object.h"
#include "game/common/Singleton.h"
#include "game/services/Workflow.h"

#include <deque>
#include <memory>

class WorkflowManager : public Singleton<WorkflowManager> {
public:
    static constexpr double kAnswerTimeout = 15.0;
    static constexpr double kShowTimeout = 180.0;
    static constexpr const char* kLoadingTemplate = "Workflow/Workflow";

    std::deque<std::shared_ptr<Workflow>> que;
    std::shared_ptr<Workflow> current;
    engine::Ref<engine::GameObject> loadingPanel;
    bool closePanel = false;

    void Add(std::shared_ptr<Workflow> workflow, bool loading);
    void Exit();
    void Clear();
    void StartWorkflow();
    void Close();
    bool IsWork() const { return current || !que.empty(); }
    bool IsComplete() const { return !IsWork(); }

    void Update() override;

private:
    void MakeLoadingPanel();
    void ShowPanel(bool show);
    double startedAt_ = 0.0;
    bool warnedNoPanel_ = false;
};
