/*
 * Default hooks that pass their argument on unchanged, so an interceptor overrides only the stages
 * it needs.
 */
#include "core/network/http_interceptor.h"

namespace tavirelo::network {

QCoro::Task<HttpRequestStep> HttpInterceptor::onRequest(HttpRequest request) { co_return request; }

QCoro::Task<HttpResponse> HttpInterceptor::onResponse(HttpResponse response) { co_return response; }

QCoro::Task<HttpErrorStep> HttpInterceptor::onError(HttpFailure failure) { co_return failure; }

}  // namespace tavirelo::network
