#pragma once
// What the ad services need of the debug and test tools: the ads-active switch (on unless a
// tester turns it off) and the test mode handed over by ServiceManager once per run.

class DebugTestService {
public:
    static DebugTestService& Instance() {
        static DebugTestService instance;
        return instance;
    }
    bool adsActive = true;
    bool isTest = false;
    bool testModeSet = false;

    // Once per run; later calls keep the first value.
    void SetTestMode(bool test) {
        if (testModeSet) return;
        isTest = test;
        testModeSet = true;
    }
    void ResetForTests() { *this = DebugTestService(); }
};
