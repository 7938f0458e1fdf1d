#pragma once
// The styled-text counterpart of TextTranslator: on its first frame its Text shows the translation of
// `key`, looked up even when the key is empty.
#include <string>

#include "platform/scene/Component.h"

class StyledTextTranslator : public vx::Component {
public:
    std::string key;

protected:
    void Start() override;
};
