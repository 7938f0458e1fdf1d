#include "core/Toast.h"

#include "core/GameLog.h"
#include "core/GameMultiLang.h"
#include "core/TextTranslator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "ui/SfxManager.h"

void Toast::Pop(const std::string& text) {
    if (SfxManager::SSfxManager && SfxManager::SSfxManager->ToastSound)
        SfxManager::SSfxManager->ToastSound->Play();

    vx::Text* label = _messageText ? _messageText->gameObject()->Get<vx::Text>() : nullptr;
    if (label)
        label->text = GameMultiLang::GetTraduction(text);
    else
        GameLogError("Toast: no message text is wired; the message " + vx::QuoteForLog(text) +
                     " is not shown");

    if (vx::Animator* animator = gameObject()->Get<vx::Animator>())
        animator->SetTrigger("Pop");
    else
        GameLogError("Toast: the toast object has no Animator");
}
