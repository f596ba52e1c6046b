/*
 * Declares a subset of libcurl's C interface, so code written against the real library compiles
 * unchanged. A transfer is configured on an easy handle, added to a multi handle and driven by
 * repeated curl_multi_perform calls. Its outcome then comes back through curl_multi_info_read as a
 * CURLMsg naming the easy handle. An easy handle should be removed from its multi handle before it
 * is cleaned up.
 */
#pragma once
// The browser build's stand-in for the HTTP library: the calls the game's
// HTTP client makes, answered over the browser's fetch by
// src/web/fetch_curl.cpp. Only what the game calls is declared.
#include <cstddef>
#include <cstdint>

// Both handle types are void, so the compiler will not notice an easy handle passed where a multi
// handle belongs.
typedef void CURL;
typedef void CURLM;
typedef int64_t curl_off_t;
typedef int curl_socket_t;

typedef enum {
  CURLE_OK = 0,
  CURLE_UNSUPPORTED_PROTOCOL = 1,
  CURLE_FAILED_INIT = 2,
  CURLE_URL_MALFORMAT = 3,
  CURLE_COULDNT_RESOLVE_PROXY = 5,
  CURLE_COULDNT_RESOLVE_HOST = 6,
  CURLE_COULDNT_CONNECT = 7,
  CURLE_WRITE_ERROR = 23,
  CURLE_OPERATION_TIMEDOUT = 28,
  CURLE_SSL_CONNECT_ERROR = 35,
  CURLE_TOO_MANY_REDIRECTS = 47,
  CURLE_GOT_NOTHING = 52,
  CURLE_SEND_ERROR = 55,
  CURLE_RECV_ERROR = 56,
  CURLE_PEER_FAILED_VERIFICATION = 60,
  CURLE_FILESIZE_EXCEEDED = 63,
} CURLcode;
typedef enum { CURLM_OK = 0, CURLM_BAD_HANDLE = 1 } CURLMcode;
typedef enum { CURLMSG_NONE, CURLMSG_DONE } CURLMSG;
// The union's result member is meaningful only when msg is CURLMSG_DONE.
struct CURLMsg {
  CURLMSG msg;
  CURL* easy_handle;
  union {
    void* whatever;
    CURLcode result;
  } data;
};
struct curl_waitfd;

// The number's range tells which variadic argument to pass: below 10000 a long, from 10000 a
// pointer, from 20000 a function, from 30000 a curl_off_t. So 30117 needs a 64-bit value.
typedef enum {
  CURLOPT_WRITEDATA = 10001,
  CURLOPT_URL = 10002,
  CURLOPT_ERRORBUFFER = 10010,
  CURLOPT_USERAGENT = 10018,
  CURLOPT_CAINFO = 10065,
  CURLOPT_PROTOCOLS_STR = 10318,
  CURLOPT_REDIR_PROTOCOLS_STR = 10319,
  CURLOPT_WRITEFUNCTION = 20011,
  CURLOPT_LOW_SPEED_LIMIT = 19,
  CURLOPT_LOW_SPEED_TIME = 20,
  CURLOPT_FOLLOWLOCATION = 52,
  CURLOPT_MAXREDIRS = 68,
  CURLOPT_SSL_VERIFYPEER = 64,
  CURLOPT_SSL_VERIFYHOST = 81,
  CURLOPT_HTTPGET = 80,
  CURLOPT_NOSIGNAL = 99,
  CURLOPT_TIMEOUT_MS = 155,
  CURLOPT_CONNECTTIMEOUT_MS = 156,
  CURLOPT_PROTOCOLS = 181,
  CURLOPT_REDIR_PROTOCOLS = 182,
  CURLOPT_MAXFILESIZE_LARGE = 30117,
} CURLoption;
typedef enum { CURLINFO_EFFECTIVE_URL = 0x100001, CURLINFO_RESPONSE_CODE = 0x200002 } CURLINFO;

#define CURL_ERROR_SIZE 256
#define CURL_GLOBAL_DEFAULT 3L
// Single bits, so both schemes together are 1 | 2 = 3.
#define CURLPROTO_HTTP (1 << 0)
#define CURLPROTO_HTTPS (1 << 1)
#define LIBCURL_VERSION_NUM 0x075800

extern "C" {
CURLcode curl_global_init(long flags);
CURL* curl_easy_init();
void curl_easy_cleanup(CURL* easy);
CURLcode curl_easy_setopt(CURL* easy, int option, ...);  // int: va_start wants an unpromoted type
CURLcode curl_easy_getinfo(CURL* easy, int info, ...);
const char* curl_easy_strerror(CURLcode code);
CURLM* curl_multi_init();
CURLMcode curl_multi_cleanup(CURLM* multi);
CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy);
CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy);
CURLMcode curl_multi_perform(CURLM* multi, int* running);
CURLMsg* curl_multi_info_read(CURLM* multi, int* left);
CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* fds, unsigned nfds, int timeoutMs, int* ready);
CURLMcode curl_multi_wakeup(CURLM* multi);
}
