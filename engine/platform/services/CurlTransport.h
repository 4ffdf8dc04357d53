#pragma once
// The libcurl transport behind Http::Get. Each request runs on its own worker thread and its
// callback runs there too when the request ends: connect and total time-outs from the request
// (so it always ends), "Cache-Control: no-cache" and "Pragma: no-cache", answers longer than
// maxBytes aborted as failures, TLS peer and host verified, redirects followed within http(s)
// only, and a non-2xx status reported as a failure carrying the status and the body.

namespace engine {

class CurlTransport {
public:
    // Sets up libcurl (once; call from the main thread) and makes it Http's transport.
    static void Install();
    // Waits until every request started so far has finished and run its callback (exit, tests).
    static void WaitIdle();
};

inline void InstallCurlTransport() { CurlTransport::Install(); }

}  // namespace engine
