/*
 * Copies a network result's main values into plain fields and keeps the whole result for the
 * inline getters to query.
 */
#include "responsepod.h"

ResponsePod::ResponsePod(const NuvNetworkResult &result)
    : m_networkError(result.qtNetworkError())
    , m_errorString(result.networkSuccess() ? result.webErrorMsg() : result.qtErrorString())
    , m_statusCode(result.httpStatusCode())
    , m_responseData(result.rawData())
    , m_result(result)
{}
