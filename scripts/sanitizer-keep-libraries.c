/* Preloaded into sanitizer runs only. SDL closes the GL, EGL and X libraries it opened before
 * the process exits, so LeakSanitizer sees their leaks with nameless frames and no suppression
 * by library name can match them. Keeping every library mapped (as RTLD_NODELETE would) lets
 * the report name them. Our own code lives in the executable and is never unloaded, so this
 * hides none of its leaks. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
