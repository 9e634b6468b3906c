#pragma once

// The tag of a save of a learning-management class, sent unchanged as "publishFlag".
enum EnPublishTag : int {
    EnPublishTagDraft = 0,
    EnPublishTagPublish = 2,
};
