// A library whose thread-local block is static TLS (initial-exec) of
// TAVRIX_HOG_BYTES bytes. Opened one size after another, largest first, such
// libraries take what is left of the process's static TLS, as many other
// libraries opened before ours may have done.

[[gnu::tls_model("initial-exec")]] thread_local char hog[TAVRIX_HOG_BYTES];

extern "C" char* StaticTlsHog() { return hog; }
