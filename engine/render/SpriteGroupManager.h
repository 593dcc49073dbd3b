#pragma once

#include "engine/render/ObjectManager.h"
#include "engine/render/SpriteGroup.h"

namespace VarnelEngine {

class CameraManager;
class MessageManager;

// Creates sprite groups, keeps them and rebuilds every active one once per frame.
class SpriteGroupManager {
public:
    SpriteGroupManager(MessageManager* log, CameraManager* cameraManager,
                       ModelManager* modelManager);
    virtual ~SpriteGroupManager();

    SpriteGroupManager(const SpriteGroupManager&) = delete;
    SpriteGroupManager& operator=(const SpriteGroupManager&) = delete;

    // camera null: the default camera; descriptor null: the default descriptor.
    SpriteGroup* Create(unsigned count, const ShaderDescriptor* descriptor, Camera* camera);
    SpriteGroup* Copy(const SpriteGroup& group);
    // Takes the group off the list and destroys it; groups not held are ignored.
    void Remove(SpriteGroup* group);
    void Update();

    ObjectManager<SpriteGroup>& GetGroups() { return groups; }

private:
    MessageManager* log;
    CameraManager* cameraManager;
    ModelManager* modelManager;
    ObjectManager<SpriteGroup> groups;
};

}  // namespace VarnelEngine
