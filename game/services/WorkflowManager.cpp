/*
 * Runs queued workflows one at a time under an optional loading panel. Add queues a job and starts
 * it when none is running; the job's Exit starts the next one or asks for the panel to close.
 * Update drives the current job and times it out. A job may end inside its own Work, Update or
 * TimeOut, so current can change during those calls.
 */
#include "game/services/WorkflowManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefabs.h"

#include <fmt/format.h>

using namespace engine;

void WorkflowManager::MakeLoadingPanel() {
    try {
        const GameObject* templ = Prefabs::Get(kLoadingTemplate);
        GameObject* canvas = GameObject::Find("Canvas");
        GameObject* panel = Instantiate(templ, canvas ? canvas->transform() : nullptr, false);
        // The template's rect fills its parent (anchors 0..1, no offsets); scale and turn reset.
        Transform* t = panel->transform();
        t->setLocalScale({1, 1, 1});
        t->setLocalRotation(Quat::Identity());
        loadingPanel = panel;
    } catch (const std::exception& e) {
        // The ads still run without their overlay.
        if (!warnedNoPanel_) Log::Warning(std::string("WorkflowManager: no loading overlay: ") + e.what());
        warnedNoPanel_ = true;
    }
}

void WorkflowManager::ShowPanel(bool show) {
    if (loadingPanel) loadingPanel->SetActive(show);
}

void WorkflowManager::Add(std::shared_ptr<Workflow> workflow, bool loading) {
    if (!workflow) return;
    // Close only sets a flag for the next Update, so a job added before then calls off the pending
    // hide.
    closePanel = false;
    if (!loadingPanel && !warnedNoPanel_) MakeLoadingPanel();  // a missing template stays missing
    que.push_back(std::move(workflow));
    // loading counts only when the manager is idle; a job queued behind another leaves the panel
    // as it is.
    if (!current) {
        ShowPanel(loading);
        StartWorkflow();
    }
}

void WorkflowManager::StartWorkflow() {
    if (que.empty()) return;
    current = que.front();
    que.pop_front();
    startedAt_ = Time::realtimeD();
    Log::Message(std::string(current->Name()) + " begin");
    // Exit clears current, so this copy keeps the job alive until Work returns.
    std::shared_ptr<Workflow> running = current;  // Work may end it at once
    running->Work();
}

void WorkflowManager::Exit() {
    if (current) Log::Message(std::string(current->Name()) + " end");
    current = nullptr;
    if (que.empty())
        Close();
    else
        StartWorkflow();
}

// Lets go of the current job and the waiting ones without calling TimeOut on them.
void WorkflowManager::Clear() {
    if (current) Log::Message(std::string(current->Name()) + " end");
    current = nullptr;
    que.clear();
    Close();
}

void WorkflowManager::Close() {
    closePanel = true;
    Log::Message("workflow close");
}

void WorkflowManager::Update() {
    if (closePanel) {
        ShowPanel(false);
        closePanel = false;
    }
    if (!current) return;
    std::shared_ptr<Workflow> running = current;
    running->Update();
    // The job ended in its Update, and startedAt_ may already belong to the next one.
    if (running != current) return;
    const double waited = Time::realtimeD() - startedAt_;
    // Opening the ad selects the other limit, but the time still counts from the start of the job.
    if (waited > (running->Opened() ? kShowTimeout : kAnswerTimeout)) {
        Log::Warning(fmt::format("{}: no answer from the ad network after {:.0f} s; it ends as failed",
                                 running->Name(), waited));
        running->TimeOut();
        // A workflow that did not end itself is ended here, so the queue never stalls.
        if (running == current) Exit();
    }
}
