#pragma once
// The side menu as the game manager sees it. Both parts live in the shell above core and implement
// these: the top bar's button that remembers whether the menu is open (wired as GameManager::Menu_btn),
// and the slide on the side menu's panel (found on GameManager::SideMenu()).
class SideMenuButton {
public:
    virtual bool isOpen() const = 0;
    // The menu is being closed from elsewhere: the button forgets it was open.
    virtual void MarkClosed() = 0;

protected:
    ~SideMenuButton() = default;
};

class SideMenuSlide {
public:
    // Slides the menu out and switches it off.
    virtual void OnClose() = 0;

protected:
    ~SideMenuSlide() = default;
};
