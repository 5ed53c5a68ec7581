#pragma once

// The provider scope and every provider kind (see provider_scope.h for the semantics).
#include "toolkit/scope/async_notifier.h"
#include "toolkit/scope/async_value.h"
#include "toolkit/scope/future_provider.h"
#include "toolkit/scope/notifier.h"
#include "toolkit/scope/notifier_provider.h"
#include "toolkit/scope/provider.h"
#include "toolkit/scope/provider_scope.h"
#include "toolkit/scope/stream_provider.h"
