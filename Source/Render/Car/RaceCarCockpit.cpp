/*
 * Runs the view from inside the car: it finds the named parts of the interior model, then moves
 * and relights them while the car drives. SetupCockpitCamera fills the node and mesh arrays by row
 * number, and the instrument, lighting and mirror methods read them by the same numbers.
 * StoreCockpitRestRotations needs those nodes and must run before the first
 * UpdateCockpitInstruments, which turns the wheel and hands relative to the stored poses. The
 * smoothed steering, wiper sweep and last shown speed digits live in globals, so they carry over
 * from one car to the next.
 */
#include "Render/Car/RaceCar.h"

#include "Data/CCustomColladaFactory.h"
#include "Data/Templates.h"
#include "Render/Camera/Camera.h"
#include "Render/Camera/CameraView.h"
#include "Render/Car/CarMaterialAccess.h"
#include "Render/Car/RaceCarScene.h"
#include "Sound/SoundManager.h"
#include "ombrel/IDevice.h"
#include "ombrel/Timer.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/nodes/NodeTypes.h"
#include "ombrel/core/Math.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/scene/nodes/IMeshSceneNode.h"
#include "ombrel/video/IVideoDriver.h"

#include <algorithm>
#include <cmath>

using namespace ombrel;

namespace
{

constexpr float kReverbTransition = 0.4f;
using ombrel::core::kRadiansToDegrees;
constexpr uint32_t kCockpitLoadFlags = 64;
// Shortest time between two gear animations; a shift that comes sooner starts no clip.
constexpr uint64_t kGearAnimationGapMs = 1000;
// Exponent for the interior light: 0 and 1 stay as they are, while a dark 0.125 rises to about
// 0.5.
constexpr float kInteriorLightPower = 0.3333f;

/// The interior model's named nodes, by row; row 0 is only the camera's target.
struct CockpitRow
{
    int row;
    const char* name;
};
// The row number is the index into m_cockpitNodes and m_cockpitMeshes, so it must stay below
// kCockpitRowCount. The entry with row -1 ends the loop in SetupCockpitCamera and has to remain
// last.
constexpr CockpitRow kCockpitRows[] = {
    {0, "interior_cam_Target"},
    {1, "CW_interior"},
    {2, "CW_exterior"},
    {3, "Steering_wheel"},
    {4, "Steering_wheel_rot"},
    {5, "mirror_L"},
    {6, "Mirror_mid"},
    {7, "Mirror_right"},
    {8, "left_hand"},
    {9, "right_hand"},
    {10, "left_hand_dummy"},
    {11, "right_hand_dummy"},
    {12, "windows"},
    {13, "window_front"},
    {14, "window_left"},
    {15, "window_right"},
    {16, "speedmeter"},
    {17, "speedmeter_dummy_start_CW"},
    {18, "speedmeter_dummy_end_CW"},
    {19, "s001"},
    {20, "s010"},
    {21, "s100"},
    {22, "tachometer"},
    {23, "tachometer_dummy_start_CW"},
    {24, "tachometer_dummy_end_CW"},
    {25, "t001"},
    {26, "wiper_left"},
    {27, "wiper_left_dummy_start"},
    {28, "wiper_left_dummy_end"},
    {29, "wiper_right"},
    {30, "wiper_right_dummy_start"},
    {31, "wiper_right_dummy_end"},
    {32, "t_slide"},
    {33, "g001"},
    {34, "g_slide"},
    {35, "s_slide"},
    {-1, nullptr},
};

namespace Row
{
// These numbers must match the rows of kCockpitRows; renumbering one side alone would make the
// update move or recolour a different part.
constexpr int Interior = 1;
constexpr int Exterior = 2;
constexpr int MirrorLeft = 5;
constexpr int MirrorMiddle = 6;
constexpr int LeftHand = 8;
constexpr int SteeringWheel = 3;
constexpr int SteeringWheelRot = 4;
constexpr int LeftHandDummy = 10;
constexpr int RightHandDummy = 11;
constexpr int Speedmeter = 16;
constexpr int SpeedmeterStart = 17;
constexpr int SpeedmeterEnd = 18;
constexpr int S001 = 19;
constexpr int S010 = 20;
constexpr int S100 = 21;
constexpr int Tachometer = 22;
constexpr int TachometerStart = 23;
constexpr int TachometerEnd = 24;
constexpr int T001 = 25;
constexpr int WiperLeft = 26;
constexpr int WiperRight = 29;
constexpr int TSlide = 32;
constexpr int G001 = 33;
constexpr int GSlide = 34;
constexpr int SSlide = 35;
}  // namespace Row

/// The rows whose rotations at load are the rest poses: the wheel, its turning part and the two hands.
constexpr std::array<int, 4> kRestRows = {Row::SteeringWheel, Row::SteeringWheelRot, Row::LeftHandDummy,
                                          Row::RightHandDummy};

// What the cockpits of every car share, from one frame to the next.
float g_smoothedSteer = 0.0f;
// Position of the wipers in their sweep, nominally from 0 to 1000, with the direction as 1 or -1.
// It may overshoot either end a little, so it is clamped before use.
float g_wiperPhase = 0.0f;
float g_wiperDirection = 1.0f;
// Digit last written to each speed display. 12 is not a decimal digit, so the first comparison
// always differs and the display gets written.
int g_shownS001 = 12;
int g_shownS010 = 12;
int g_shownS100 = 12;

// Rotation about the Z axis by an angle in radians. The half angle is what a unit quaternion
// needs, and an angle of 0 gives the identity (0, 0, 0, 1).
core::quaternion QZ(float angle)
{
    return {0.0f, 0.0f, std::sin(angle / 2.0f), std::cos(angle / 2.0f)};
}

// Quaternion product a times b, with W stored last. The order matters: callers pass the rest pose
// as a and the turn as b, and an identity turn returns the rest pose unchanged.
core::quaternion Hamilton(const core::quaternion& a, const core::quaternion& b)
{
    return {a.W * b.X + a.X * b.W + a.Y * b.Z - a.Z * b.Y, a.W * b.Y - a.X * b.Z + a.Y * b.W + a.Z * b.X,
            a.W * b.Z + a.X * b.Y - a.Y * b.X + a.Z * b.W, a.W * b.W - a.X * b.X - a.Y * b.Y - a.Z * b.Z};
}

/// Between two dummies' rotations, componentwise, the start negated for a clockwise needle.
core::quaternion NeedleRotation(const core::quaternion& start, const core::quaternion& end, float t, bool clockwise)
{
    // A negated quaternion is the same rotation, but blending from it goes round the other way.
    // From no turn to 180 degrees about Z, halfway is 90 degrees with the plain start and -90
    // degrees with the negated one.
    const core::quaternion s = clockwise ? core::quaternion(-start.X, -start.Y, -start.Z, -start.W) : start;
    core::quaternion q(s.X + t * (end.X - s.X), s.Y + t * (end.Y - s.Y), s.Z + t * (end.Z - s.Z),
                       s.W + t * (end.W - s.W));
    // A componentwise blend falls short of unit length, for example (0, 0, 0.5, 0.5) has length
    // 0.707, so it is scaled back to a pure rotation. A zero length is left alone to avoid
    // dividing by zero.
    const float length = std::sqrt(q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W);
    if (length != 0.0f)
        q = core::quaternion(q.X / length, q.Y / length, q.Z / length, q.W / length);
    return q;
}

void SetStep(scene::IMeshSceneNode* mesh, std::string_view parameter, float value)
{
    car_materials::ForEachMaterial(
        mesh, [&](video::CMaterial& material) { car_materials::SetParameter(material, parameter, value); });
}

}  // namespace

void RaceCar::SetCockpitView(bool on)
{
    m_cockpitView = on;
    RaceCarGame::Get().SetCockpitView(on);
    m_groundTintChanged = true;
    ApplyCockpitReverb(on);
}

// Entering the cockpit changes the reverb only for a car that uses the cockpit preset. Leaving it
// always sets a preset again, chosen by whether the car is in a tunnel at that moment.
void RaceCar::ApplyCockpitReverb(bool on)
{
    SoundManager& sounds = SoundManager::GetInstance();
    if (on)
    {
        if (UsesCockpitReverb())
            sounds.SetReverbPreset(ReverbPreset::InteriorCockpit, kReverbTransition);
        return;
    }
    sounds.SetReverbPreset(IsInTunnel() ? ReverbPreset::Tunnel : ReverbPreset::Exterior, kReverbTransition);
}

// Prefers a file of the car's own, named from the text before the first dot: "car.bdae" gives
// "car_camview_anim.bdae". Failing that, the first of the three shared names found as a node in
// the cockpit model decides, so their order is a priority. An empty result makes
// AttachCockpitAnimation do nothing.
std::string RaceCar::GetCockpitAnimationFile(const std::string& modelFileName) const
{
    const std::string own = modelFileName.substr(0, modelFileName.find('.')) + "_camview_anim.bdae";
    ombrel::IDevice* device = RaceCarGame::Get().GetDevice();
    if (device && device->getFileSystem() && device->getFileSystem()->fileExists(own))
        return own;
    if (m_cockpitModel)
        for (const char* name : {"hands_right_dir_man", "hands_left_dir_man", "hands_shift"})
            if (m_cockpitModel->findChildByName(name))
                return std::string(name) + ".bdae";
    return {};
}

// Hangs the loaded hands under the model's dummies, so that turning a dummy in
// UpdateCockpitInstruments carries its hand along. The moved nodes keep the names that
// SetupCockpitCamera looks up, so it can find them only if it runs after this.
void RaceCar::AttachCockpitAnimation(const std::string& fileName)
{
    video::IVideoDriver* driver = RaceCarGame::Get().GetVideoDriver();
    if (!m_cockpitModel || fileName.empty() || !driver)
        return;
    const auto loaded =
        collada::CColladaDatabase::constructScene(*driver, fileName, kCockpitLoadFlags, &g_customColladaFactory);
    if (!loaded)
        return;
    for (const char* hand : {"left_hand", "right_hand"})
    {
        const scene::SceneNodePtr node = loaded->findChildByName(hand);
        const scene::SceneNodePtr dummy = m_cockpitModel->findChildByName(std::string(hand) + "_dummy");
        if (node && dummy)
            dummy->addChild(node);
    }
    // The first animator moves from the loaded scene to the cockpit model. The local pointer holds
    // a reference, which keeps it alive between the removal and the adding.
    if (!loaded->getAnimators().empty())
    {
        const boost::intrusive_ptr<scene::ISceneNodeAnimator> animator = loaded->getAnimators().front();
        loaded->removeAnimator(animator);
        m_cockpitModel->addAnimator(animator);
    }
    m_cockpitModel->addChild(loaded);
}

// Starts from the view record for ViewMode::None and overwrites only what the model supplies, so a
// model without a camera or target keeps those values. The arrays are filled even when both are
// absent, but not without a model.
void RaceCar::SetupCockpitCamera()
{
    if (!m_cockpitModel)
        return;
    const scene::SceneNodePtr cameraNode = m_cockpitModel->findChildByType(collada::ESNT_COLLADA_CAMERA);
    const scene::SceneNodePtr target = m_cockpitModel->findChildByName(kCockpitRows[0].name);
    CameraView record = GetCameraView(ViewMode::None);
    if (cameraNode)
    {
        // In the model's own frame, which is the car's: the model is not in the scene yet.
        vector3df position = cameraNode->hasFlags(scene::ESNF_POSITION_FROM_BOX)
                                 ? cameraNode->getBoundingBox().getCenter()
                                 : vector3df();
        // Carries the point up through each parent and stops below the model itself, whose own
        // transform is left out. With pure shifts, a camera at (0, 1, 0) under a parent at (2, 0,
        // 0) ends at (2, 1, 0).
        for (const scene::ISceneNode* node = cameraNode.get(); node && node != m_cockpitModel.get();
             node = node->getParent())
            position = node->getLocalTransform().transformPoint(position);
        record.positionOffset = position;
        if (const auto* camera = dynamic_cast<const scene::CCameraSceneNode*>(cameraNode.get()))
            record.fov = camera->getFOV() * kRadiansToDegrees;
    }
    if (target)
        record.targetOffset = target->getPosition();
    Camera::SetCockpitRowFromCar(record);

    // Begins at the second entry because row 0 was used above as the camera's target. A name that
    // the model lacks leaves a null node, which later users check for.
    for (const CockpitRow* row = kCockpitRows + 1; row->row >= 0; ++row)
        m_cockpitNodes[row->row] = m_cockpitModel->findChildByName(row->name);
    for (int row = 0; row < kCockpitRowCount; ++row)
        m_cockpitMeshes[row] = car_materials::FindFirstMeshNode(GetCockpitNode(row));
}

// Has to run while the parts still stand as loaded; after an instrument update it would record a
// turned wheel as the rest pose. The slots follow the order of kRestRows, and
// UpdateCockpitInstruments reads them by the fixed indexes 0 to 3.
void RaceCar::StoreCockpitRestRotations()
{
    for (size_t i = 0; i < kRestRows.size(); ++i)
        if (const auto& node = m_cockpitNodes[kRestRows[i]])
            m_cockpitRestRotations[i] = node->getRotation();
}

void RaceCar::UpdateCockpitInstruments(int dtMs)
{
    const auto node = [this](int row) { return m_cockpitNodes[row].get(); };
    // Without either wheel node nothing below runs, the needles, digits and wipers included.
    if (!node(Row::SteeringWheelRot) && !node(Row::SteeringWheel))
        return;

    // The wheel follows the steering, softened, and the hands follow the wheel up to 15 degrees.
    g_smoothedSteer += (GetSteerAngle() - g_smoothedSteer) * 0.33f;
    // Radians, with the sign opposite to the steering: a smoothed steer of 0.1 gives -0.2, and
    // beyond 0.25 either way the wheel stays at 0.5, about 29 degrees.
    const float a = std::clamp(-2.0f * g_smoothedSteer, -0.5f, 0.5f);
    // The turn is applied to the stored rest pose and not to the current rotation, so it doesn't
    // add up from call to call.
    if (scene::ISceneNode* wheel = node(Row::SteeringWheelRot))
        wheel->setRotation(Hamilton(m_cockpitRestRotations[1], QZ(a)));
    if (scene::ISceneNode* wheel = node(Row::SteeringWheel))
        wheel->setRotation(Hamilton(m_cockpitRestRotations[0], QZ(a)));
    const float handLimit = 0.2617994f;
    // The hands' angle grows in proportion to the wheel's until 0.35 radians and then holds. A
    // wheel angle of 0.175 gives half the limit, 7.5 degrees, and the two branches meet at 0.35
    // without a jump.
    const float h = (a < 0.0f ? -1.0f : 1.0f) * (std::fabs(a) > 0.35f ? handLimit : std::fabs(a) * handLimit / 0.35f);
    if (scene::ISceneNode* hand = node(Row::LeftHandDummy))
        hand->setRotation(Hamilton(m_cockpitRestRotations[2], QZ(-h)));
    if (scene::ISceneNode* hand = node(Row::RightHandDummy))
        hand->setRotation(Hamilton(m_cockpitRestRotations[3], QZ(-h)));

    const float v = GetForwardSpeedKmh();
    const float top = static_cast<float>(GetTopSpeedKmh());
    const auto needle = [&](int needleRow, int startRow, int endRow, float t, bool clockwise) {
        scene::ISceneNode* moved = node(needleRow);
        scene::ISceneNode* start = node(startRow);
        scene::ISceneNode* end = node(endRow);
        // The needle moves only if it and both of its end markers exist, so a model may lack any
        // gauge or wiper.
        if (moved && start && end)
            moved->setRotation(NeedleRotation(start->getRotation(), end->getRotation(), t, clockwise));
    };
    // A car without a top speed keeps its needle at the start.
    const float speedShare = top > 0.0f ? std::clamp(std::fabs(v) / top, 0.0f, 1.0f) : 0.0f;
    needle(Row::Speedmeter, Row::SpeedmeterStart, Row::SpeedmeterEnd, speedShare, m_speedometerClockwise);
    // The needle uses the presented engine speed, while the digit and the bar further down use
    // GetRpm, so the two can differ.
    const float rpm = m_state.engine.presentedRpm;
    const float redline = static_cast<float>(GetModel().redlineRpm);
    const float rpmShare = redline > 0.0f ? std::fabs(rpm) / redline : 0.0f;
    needle(Row::Tachometer, Row::TachometerStart, Row::TachometerEnd, std::clamp(rpmShare, 0.0f, 1.0f),
           m_tachometerClockwise);

    if (RaceCarGame::Get().IsWeatherActive())
    {
        // Two units per millisecond, so one sweep of 1000 takes about half a second.
        g_wiperPhase += 2.0f * static_cast<float>(dtMs) * g_wiperDirection;
        if (g_wiperPhase > 1000.0f)
            g_wiperDirection = -1.0f;
        // The wipers turn back at the start only while this damage value is 2 or less. Above that
        // the phase goes on falling and the clamp below holds them at their start.
        if (g_wiperPhase < 0.0f && m_windowDamage[0] <= 2)
            g_wiperDirection = 1.0f;
        const float t = std::clamp(g_wiperPhase / 1000.0f, 0.0f, 1.0f);
        needle(Row::WiperLeft, Row::WiperLeft + 1, Row::WiperLeft + 2, t, false);
        needle(Row::WiperRight, Row::WiperRight + 1, Row::WiperRight + 2, t, false);
    }

    // Digit n is shown by a texture offset of n elevenths, and the offset after 9 is the blank. At
    // 87 km/h the units get 7/11, the tens 8/11 and the hundreds the blank.
    constexpr float kCell = 1.0f / 11.0f;
    constexpr float kBlank = 10.0f / 11.0f;
    if (m_hasSpeedDigits)
    {
        // The fraction is cut off and the sign dropped, so 87.9 shows as 87 and reversing shows a
        // positive speed.
        const int n = static_cast<int>(std::fabs(v));
        const int d1 = n % 10;
        const int d10 = n / 10 % 10;
        const int d100 = n / 100 % 10;
        // The material is written only when the digit differs from the one last shown.
        if (d1 != g_shownS001)
        {
            SetStep(m_cockpitMeshes[Row::S001], "custom_U_step", static_cast<float>(d1) * kCell);
            g_shownS001 = d1;
        }
        if (d10 != g_shownS010)
        {
            SetStep(m_cockpitMeshes[Row::S010], "custom_U_step",
                    d100 == 0 && d10 == 0 ? kBlank : static_cast<float>(d10) * kCell);
            g_shownS010 = d10;
        }
        if (d100 != g_shownS100)
        {
            SetStep(m_cockpitMeshes[Row::S100], "custom_U_step", d100 == 0 ? kBlank : static_cast<float>(d100) * kCell);
            g_shownS100 = d100;
        }
    }
    const float e = GetRpm();
    // Whole thousands only: 7400 rpm gives 7, an offset of 7/11.
    if (m_hasRpmDigit)
        SetStep(m_cockpitMeshes[Row::T001], "custom_U_step",
                static_cast<float>(static_cast<int>(std::fabs(e) / 1000.0f)) * kCell);

    const float q = redline > 0.0f ? std::fabs(e) / redline : 0.0f;
    // The bar moves in tenths of the redline: 0.57 is cut to 5 and gives -0.25. It never shows
    // less than one step, even at a redline of zero, nor more than ten.
    float bar = -0.05f * static_cast<float>(static_cast<int>(q * 10.0f));
    if (q > 1.0f)
        bar = -0.5f;
    else if (q < 0.101f)
        bar = -0.05f;
    SetStep(m_cockpitMeshes[Row::TSlide], "custom_U_step", bar);

    const bool reverse = HasInput(CarInput::Reverse);
    // As an unsigned value a negative gear becomes very large and falls into the branch for gears
    // above 9.
    const auto gear = static_cast<unsigned>(GetGear());
    // Offsets in elevenths again: 0 at a standstill, one for gear 0, the gear number for 1 to 9,
    // and ten for reverse. Gear 3 gives about 0.273, and gears above 9 share the offset of gear 9.
    float gearStep = 0.0f;
    if (v != 0.0f)
    {
        if (reverse)
            gearStep = 0.909089983f;
        else if (gear > 9)
            gearStep = 0.818180978f;
        else if (gear == 0)
            gearStep = 0.0909089968f;
        else
            gearStep = static_cast<float>(gear) * 0.0909089968f;
    }
    SetStep(m_cockpitMeshes[Row::G001], "custom_U_step", gearStep);
    // One twelfth per gear, counted from first: gear 1 gives 0 and gear 3 about 0.167. Two
    // negative offsets stand for the other states, and speeds under 1 km/h count as standing,
    // which is tested before reverse.
    float gearBar = (static_cast<float>(GetGear()) - 1.0f) * 0.083333f;
    if (static_cast<int>(std::fabs(v)) == 0)
        gearBar = -0.083333f;
    else if (reverse)
        gearBar = -0.166666f;
    SetStep(m_cockpitMeshes[Row::GSlide], "custom_V_step", gearBar);
    SetStep(m_cockpitMeshes[Row::SSlide], "custom_U_step", speedShare);
}

// Does nothing outside the cockpit view. The light factor goes to the interior, hand and exterior
// meshes, the shadow only to the interior and the hand, and a missing mesh is skipped.
void RaceCar::UpdateCockpitLighting(const std::array<float, 4>& colour, bool lighting, bool shadow)
{
    if (!m_cockpitView || (!lighting && !shadow))
        return;
    // A cube root lifts the dark: the interior is lit by more than the ground under it.
    const vector3df light =
        lighting ? vector3df(std::pow(colour[0], kInteriorLightPower), std::pow(colour[1], kInteriorLightPower),
                             std::pow(colour[2], kInteriorLightPower))
                 : vector3df(colour[0], colour[1], colour[2]);
    int step = 0;
    int nextStep = 0;
    float fraction = 0.0f;
    if (shadow)
        GetInteriorShadowSlots(step, nextStep, fraction);

    const scene::IMeshSceneNode* interior = m_cockpitMeshes[Row::Interior];
    const scene::IMeshSceneNode* hand = m_cockpitMeshes[Row::LeftHand];
    const scene::IMeshSceneNode* exterior = m_cockpitMeshes[Row::Exterior];
    if (lighting)
        for (const scene::IMeshSceneNode* mesh : {interior, hand, exterior})
            if (mesh)
                car_materials::SetMeshLightingZoneFactor(mesh, light);
    if (shadow)
    {
        if (interior)
            car_materials::SetMeshInteriorShadow(interior, step, fraction, false);
        if (hand)
            car_materials::SetMeshInteriorShadow(hand, step, fraction, true);
    }
}

// Reads the meshes cached by SetupCockpitCamera, so it must come after that. With no mirror
// texture the materials keep what they have.
void RaceCar::BindCockpitMirrors()
{
    const ombrel::video::TexturePtr mirror = RaceCarGame::Get().GetMirrorTexture();
    if (!mirror)
        return;
    for (const int row : {Row::MirrorLeft, Row::MirrorMiddle})
        car_materials::ForEachMaterial(m_cockpitMeshes[row], [&](video::CMaterial& material) {
            car_materials::SetTextureParameter(material, "MirrorReflSampler", mirror);
        });
}

void RaceCar::OnGearChanged(bool up)
{
    if (!IsCockpitViewActive() || !m_cockpitAnimator)
        return;
    const uint64_t now = timer::getRealTime();
    // Only a clip that starts moves the time stamp, so ignored shifts don't lengthen the wait.
    // With shifts at 5000, 5600 and 6000 ms the first and the last play.
    if (now - m_lastGearAnimMs < kGearAnimationGapMs)
        return;
    m_lastGearAnimMs = now;
    // A single clip serves both directions here, so the direction is ignored, and only this case
    // plays the shift sound.
    if (m_hasGearChangeClip)
    {
        m_cockpitAnimator->setCurrentClip("gear_change");
        SoundManager::GetInstance().PlaySound("evn_gear_shift_interior");
    }
    else
        m_cockpitAnimator->setCurrentClip(up ? "gear_up" : "gear_down");
    // Rewinds the timeline so that the chosen clip plays from its beginning, even when the same
    // one was used for the previous shift.
    if (const auto& controller = m_cockpitAnimator->getTimelineController())
        controller->setTime(0.0f);
}
