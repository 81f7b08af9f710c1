// A demonstration of the engine's GUI toolkit: an application of its own on the framework that loads a GUI file
// holding every element kind, shows a car in its mesh viewer, and answers the mouse and the keys as a player gives
// them. With --script it plays a table of input cases through the framework's events and prints what each did;
// with --pictures it draws the file in each of the three skins into PNG files.
//
// usage: ombrel_gui_demo [--files DIR] [--skin NAME] [--script] [--pictures DIR] [--frames N]
//   DIR holds every-kind-SKIN.xml and car.bdae, which `python3 -m Tools.gui.demo_files DIR` writes; by default the
//   folder ombrel_gui_demo beside the program's own folder, where the build puts them.

#include "dravo/core/Globals.h"
#include "dravo/event/EventManager.h"
#include "dravo/iphone/AppDelegate.h"
#include "host/Device.h"
#include "host/RunLoop.h"
#include "ombrel/CDravoDevice.h"
#include "ombrel/Timer.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/mesh/IMesh.h"
#include "ombrel/gui/CGUITTFont.h"
#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIButton.h"
#include "ombrel/gui/IGUIComboBox.h"
#include "ombrel/gui/IGUIContextMenu.h"
#include "ombrel/gui/IGUIEditBox.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUIFont.h"
#include "ombrel/gui/IGUIListBox.h"
#include "ombrel/gui/IGUIMeshViewer.h"
#include "ombrel/gui/IGUIScrollBar.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/gui/IGUISpinBox.h"
#include "ombrel/gui/IGUIStaticText.h"
#include "ombrel/gui/IGUITabControl.h"
#include "ombrel/gui/IGUITable.h"
#include "ombrel/gui/IGUIWindow.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/io/IReadFile.h"
#include "ombrel/scene/mesh/CMesh.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/image/CImage.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/material/CMaterialRendererManager.h"
#include "ombrel/video/material/SCreationState.h"
#include "ombrel/video/shader/IShaderManager.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace ombrel;
using Point = core::vector2d<int32_t>;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr const char* kSkins[] = {"windowsClassic", "windowsMetallic", "burning"};
constexpr const char* kTrueTypeFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The car turned a little and seen from above, lit from the upper left. The mesh viewer draws into its own rectangle
// with the view that the driver holds, which is the GUI's flat one, so the car brings its own.
constexpr const char* kCarVertexShader = R"(precision mediump float;
attribute vec4 Position;
attribute vec3 Normal;
uniform vec4 Placement;
varying float light;
void main()
{
    const float yaw = 0.62;
    const float pitch = 0.35;
    vec3 p = (Position.xyz - Placement.xyz) * Placement.w;
    vec3 n = Normal;
    mat3 turn = mat3(cos(yaw), 0.0, -sin(yaw), 0.0, 1.0, 0.0, sin(yaw), 0.0, cos(yaw));
    mat3 tilt = mat3(1.0, 0.0, 0.0, 0.0, cos(pitch), sin(pitch), 0.0, -sin(pitch), cos(pitch));
    p = tilt * turn * p;
    n = tilt * turn * n;
    light = 0.35 + 0.65 * max(dot(normalize(n), normalize(vec3(-0.4, 0.7, 0.6))), 0.0);
    gl_Position = vec4(p.x, p.y, 0.5 - 0.25 * p.z, 1.0);
}
)";
constexpr const char* kCarFragmentShader = R"(precision mediump float;
varying float light;
void main()
{
    gl_FragColor = vec4(vec3(0.78, 0.12, 0.10) * light, 1.0);
}
)";

/// The application: it answers no event itself, so that the GUI and the framework see them all, and records the GUI
/// events that reach it.
class GuiDemoApp : public dravo::App
{
public:
    bool OnEvent(const dravo::CoreEvent& event) override
    {
        if (event.type == GUIEvent::getEventType())
        {
            const auto& gui = static_cast<const GUIEvent&>(event);
            heard.push_back({gui.EventType, gui.Caller});
        }
        return false;
    }

    struct SHeard
    {
        int32_t type;
        gui::IGUIElement* caller;
    };
    std::vector<SHeard> heard;
};

GuiDemoApp* g_app = nullptr;

// Input as the host gives it: through the framework's event manager, which hands it to every receiver.

dravo::EventManager& Events()
{
    return dravo::GetGlobals()->GetEventManager();
}

void Mouse(uint16_t type, Point point, int button = 0)
{
    dravo::MouseEvent event;
    event.type = type;
    event.button = button;
    event.position = {static_cast<int16_t>(point.X), static_cast<int16_t>(point.Y)};
    Events().SendEvent(event);
}

void Click(Point point)
{
    Mouse(dravo::IET_MOUSE_BTN_DOWN, point);
    Mouse(dravo::IET_MOUSE_BTN_UP, point);
}

void Key(int keyIndex, int modifiers = 0, int character = 0)
{
    dravo::KeyEvent event;
    event.keyIndex = keyIndex;
    event.keyCode = character;
    event.character = character;
    event.modifiers = modifiers;
    event.type = dravo::IET_KEY_PRESSED;
    Events().SendEvent(event);
    event.type = dravo::IET_KEY_RELEASED;
    Events().SendEvent(event);
}

Point Middle(const gui::IGUIElement& element)
{
    return element.getAbsolutePosition().getCenter();
}

size_t Heard(int32_t type, const gui::IGUIElement* caller)
{
    size_t count = 0;
    for (const GuiDemoApp::SHeard& heard : g_app->heard)
        count += heard.type == type && heard.caller == caller;
    return count;
}

/// The car's mesh: the geometries of the scene file that stand where the car's body is. Wheels and mirrors are
/// modelled round their own centres and placed by the scene's nodes, which the mesh viewer does not have.
boost::intrusive_ptr<scene::CMesh> LoadCar(video::IVideoDriver& driver, const std::string& fileName)
{
    const collada::CColladaDatabase database(fileName);
    if (!database)
        return nullptr;
    auto car = makeCounted<scene::CMesh>();
    for (uint32_t i = 0; const collada::SGeometry* geometry = database.getGeometry(i); ++i)
        if (const auto mesh = database.constructGeometry(driver, geometry); mesh && mesh->getBoundingBox().Min.Y > 0)
            for (uint32_t b = 0; b < mesh->getMeshBufferCount(); ++b)
                car->addMeshBuffer(mesh->getMeshBuffer(b));
    car->recalculateBoundingBox();
    return car->getMeshBufferCount() ? car : nullptr;
}

boost::intrusive_ptr<video::CMaterial> CarMaterial(video::IVideoDriver& driver, const core::aabbox3df& box)
{
    const auto open = [](const char* source, const char* name) {
        return io::createMemoryFile(source, static_cast<int32_t>(std::strlen(source)), name);
    };
    const auto shader = driver.getShaderManager()->createShaderFromFiles("gui-demo-car", "car.vert", "", "car.frag", "",
                                                                         open(kCarVertexShader, "car.vert").get(),
                                                                         open(kCarFragmentShader, "car.frag").get());
    if (!shader || !shader->isLinked())
        return nullptr;
    video::CMaterialRendererManager& manager = *driver.getMaterialRendererManager();
    std::unique_ptr<video::CMaterialRendererManager::SCreationState> context;
    manager.beginMaterialRenderer(context, "gui-demo-car");
    context->beginTechnique("Default");
    context->addRenderPass(shader, {});
    context->endTechnique(true);
    auto material = video::CMaterial::allocate(manager.getRenderer(manager.endMaterialRenderer(context)), "car");
    const core::vector3df centre = box.getCenter();
    const core::vector3df extent = box.Max - box.Min;
    const float scale = 1.6f / std::max({extent.X, extent.Y, extent.Z, 0.001f});
    const uint16_t placement = material->getRenderer()->getParameterID("Placement");
    material->setParameter(placement, core::vector4df(centre.X, centre.Y, centre.Z, scale));
    return material;
}

class Demo
{
public:
    Demo(IDevice& device, std::filesystem::path files) : m_device(device), m_files(std::move(files)) {}

    bool Load(const std::string& skin)
    {
        gui::IGUIEnvironment& gui = Gui();
        gui.clear();
        const std::string file = (m_files / ("every-kind-" + skin + ".xml")).string();
        if (!gui.loadGUI(file.c_str()))
        {
            std::fprintf(stderr, "ombrel_gui_demo: %s does not load\n", file.c_str());
            return false;
        }
        if (!m_car)
        {
            const std::string carFile = (m_files / "car.bdae").string();
            m_car = LoadCar(Driver(), carFile);
            if (m_car)
                m_carMaterial = CarMaterial(Driver(), m_car->getBoundingBox());
            if (!m_car || !m_carMaterial)
                std::fprintf(stderr, "ombrel_gui_demo: the car of %s does not load\n", carFile.c_str());
        }
        // The file's dialogs come on modal screens, which would leave the rest deaf; here they stand beside it.
        for (const int32_t id : {21, 22})
            if (const auto dialog = gui.getElementById(id))
                if (const boost::intrusive_ptr<gui::IGUIElement> screen = dialog->getParent();
                    screen && screen->getType() == gui::EGUIET_MODAL_SCREEN)
                {
                    gui.getRootElement()->addChild(dialog.get());
                    if (screen->getParent())
                        screen->remove();
                }
        // Two sizes of a TrueType face, when the system has it.
        const struct
        {
            int size;
            gui::Rect place;
            const wchar_t* text;
        } lines[] = {{18, {20, 470, 640, 496}, L"DejaVu Sans at 18 pixels: the prize is 20 \u20ac"},
                     {32, {20, 500, 640, 544}, L"and at 32 pixels: 150 \u20ac"}};
        for (const auto& line : lines)
            if (const auto font = gui.getTTFont(kTrueTypeFace, line.size))
            {
                const auto label = gui.addStaticText(line.text, line.place, false, false);
                label->setOverrideFont(font);
                label->setOverrideColor(video::SColor(250, 230, 170, 255));
            }
        if (auto viewer = boost::dynamic_pointer_cast<gui::IGUIMeshViewer>(gui.getElementById(20)))
        {
            viewer->setMesh(m_car);
            viewer->setMaterial(m_carMaterial);
        }
        return true;
    }

    void Frame()
    {
        video::IVideoDriver& driver = Driver();
        driver.beginScene();
        driver.setClearColor(video::SColor(58, 74, 96, 255));
        driver.clearBuffers(video::ECF_ALL);
        driver.beginScene2D();
        Gui().drawGUI();
        driver.endScene2D();
    }

    void Show()
    {
        Driver().endScene();
        Driver().swapBuffers(0);
    }

    bool SavePicture(const std::filesystem::path& path)
    {
        const auto image = Driver().createScreenshot();
        if (!image)
            return false;
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = image->getWidth();
        png.height = image->getHeight();
        png.format = PNG_FORMAT_RGBA;
        return png_image_write_to_file(&png, path.c_str(), 0, image->getData(), png_int_32(image->getPitch()),
                                       nullptr) != 0;
    }

    /// The input cases, each played as a player would give it; answers how many failed.
    int Script();

    gui::IGUIEnvironment& Gui() const { return *m_device.getGUIEnvironment(); }
    video::IVideoDriver& Driver() const { return *m_device.getVideoDriver(); }

private:
    template <class T>
    boost::intrusive_ptr<T> Element(int32_t id) const
    {
        return boost::dynamic_pointer_cast<T>(Gui().getElementById(id));
    }

    IDevice& m_device;
    std::filesystem::path m_files;
    boost::intrusive_ptr<scene::CMesh> m_car;
    boost::intrusive_ptr<video::CMaterial> m_carMaterial;
};

int Demo::Script()
{
    struct Case
    {
        const char* name;
        std::function<std::string()> play;  ///< what happened, as text
        std::string expected;
    };
    gui::IGUIEnvironment& gui = Gui();
    const auto focusId = [&gui] {
        const auto focus = gui.getFocus();
        return focus ? std::to_string(focus->getID()) + (focus->getID() == -1 ? focus->getTypeName() : "")
                     : std::string("none");
    };
    const auto heardFrom = [](int32_t type, const gui::IGUIElement* caller) {
        return std::to_string(Heard(type, caller));
    };

    std::vector<Case> cases;
    cases.push_back({"tab order within the window's group",
                     [&] {
                         gui.setFocus(gui.getElementById(2).get());
                         std::string order = focusId();
                         for (int i = 0; i < 2; ++i)
                         {
                             Key(gui::EGK_TAB);
                             order += " " + focusId();
                         }
                         Key(gui::EGK_TAB, dravo::KeyEvent::kShift);
                         return order + " back " + focusId();
                     },
                     "2 3 4 back 3"});
    cases.push_back({"a modal screen refuses focus outside it",
                     [&] {
                         const auto box = gui.addMessageBox(L"Quit?", L"Leave the demo?", true, 3);
                         const boost::intrusive_ptr<gui::IGUIElement> modal = box->getParent();
                         const auto where = [&] {
                             const auto focus = gui.getFocus();
                             const bool inside = focus && (focus == modal || modal->isAncestorOf(focus.get()));
                             return std::string(inside ? "inside" : "outside");
                         };
                         const std::string before = where();
                         Click(Middle(*gui.getElementById(2)));
                         const std::string after = where();
                         const bool refused = !gui.setFocus(gui.getElementById(3).get());
                         // The player answers the box, which closes it and its screen.
                         for (const auto& child : box->getChildren())
                             if (child->getType() == gui::EGUIET_BUTTON && child->isVisible())
                             {
                                 Click(Middle(*child));
                                 break;
                             }
                         if (modal->getParent())
                             return std::string("the box stays open");
                         return before + ", after a click " + after + (refused ? ", refused" : ", taken");
                     },
                     "inside, after a click inside, refused"});
    cases.push_back({"a button's click reaches its parent once",
                     [&] {
                         const auto button = gui.getElementById(2);
                         Click(Middle(*button));
                         return heardFrom(gui::EGET_BUTTON_CLICKED, button.get());
                     },
                     "1"});
    cases.push_back({"an edit box refuses a character past its maximum",
                     [&] {
                         const auto edit = Element<gui::IGUIEditBox>(15);
                         Click(Middle(*edit));
                         Key(gui::EGK_END);
                         for (const char c : std::string(" and more"))
                             Key(0, 0, c);
                         return std::to_string(std::wcslen(edit->getText())) + " of " + std::to_string(edit->getMax());
                     },
                     "12 of 12"});
    cases.push_back({"a list box's double selection within 500 ms",
                     [&] {
                         const auto list = Element<gui::IGUIListBox>(13);
                         const Point item = list->getAbsolutePosition().UpperLeft + Point(20, 4);
                         timer::stop();
                         Click(item);
                         timer::setTime(timer::getVirtualTime() + 300);
                         Click(item);
                         timer::start();
                         return heardFrom(gui::EGET_LISTBOX_CHANGED, list.get()) + " changed, " +
                                heardFrom(gui::EGET_LISTBOX_SELECTED_AGAIN, list.get()) + " again";
                     },
                     "1 changed, 1 again"});
    cases.push_back({"a combo box opens and takes a choice",
                     [&] {
                         const auto combo = Element<gui::IGUIComboBox>(14);
                         const auto& area = combo->getAbsolutePosition();
                         Click({area.LowerRight.X - 8, area.getCenter().Y});  // its drop-down button
                         Click({area.UpperLeft.X + 10, area.LowerRight.Y + 6});
                         return std::to_string(combo->getSelected()) + ", " +
                                heardFrom(gui::EGET_COMBO_BOX_CHANGED, combo.get()) + " change";
                     },
                     "0, 1 change"});
    cases.push_back({"a context menu opens and takes a choice",
                     [&] {
                         const auto menu = gui.addContextMenu({600, 400, 610, 410}, nullptr, 40);
                         menu->addItem(L"Restart", 41);
                         menu->addItem(L"Quit", 42);
                         const Point quit = menu->getAbsolutePosition().UpperLeft +
                                            Point(30, 3 + menu->getRelativePosition().getHeight() * 3 / 4 - 4);
                         Mouse(dravo::IET_MOUSE_MOVED, quit);
                         Mouse(dravo::IET_MOUSE_BTN_UP, quit);
                         const std::string chosen =
                             std::to_string(menu->getItemCommandId(uint32_t(menu->getSelectedItem())));
                         return chosen + ", " + heardFrom(gui::EGET_MENU_ITEM_SELECTED, menu.get()) + " choice, " +
                                (menu->getParent() ? "open" : "closed");
                     },
                     "42, 1 choice, closed"});
    cases.push_back({"a scroll bar steps with its arrow",
                     [&] {
                         const auto bar = Element<gui::IGUIScrollBar>(9);
                         const int before = bar->getPos();
                         const auto& area = bar->getAbsolutePosition();
                         Click({area.LowerRight.X - 4, area.getCenter().Y});
                         return std::to_string(before) + " to " + std::to_string(bar->getPos()) + ", " +
                                heardFrom(gui::EGET_SCROLL_BAR_CHANGED, bar.get()) + " change";
                     },
                     "40 to 50, 1 change"});
    cases.push_back({"a tab control shows the tab clicked",
                     [&] {
                         const auto tabs = Element<gui::IGUITabControl>(10);
                         const auto& area = tabs->getAbsolutePosition();
                         Click({area.UpperLeft.X + 70, area.UpperLeft.Y + 8});
                         return std::to_string(tabs->getActiveTab()) + ", " +
                                heardFrom(gui::EGET_TAB_CHANGED, tabs.get()) + " change";
                     },
                     "1, 1 change"});
    cases.push_back({"a spin box steps up",
                     [&] {
                         const auto spin = Element<gui::IGUISpinBox>(16);
                         const auto& area = spin->getAbsolutePosition();
                         Click({area.LowerRight.X - 4, area.UpperLeft.Y + 4});
                         const std::wstring text = spin->getText();
                         return std::string(text.begin(), text.end());
                     },
                     "4.0"});
    cases.push_back({"a table selects the row clicked",
                     [&] {
                         const auto table = Element<gui::IGUITable>(19);
                         const auto& area = table->getAbsolutePosition();
                         const int rowHeight = gui.getSkin()->getFont()->getDimension(L"A").Height + 4;
                         Click({area.UpperLeft.X + 30, area.UpperLeft.Y + rowHeight + 2 + rowHeight + rowHeight / 2});
                         return std::to_string(table->getSelected()) + ", " +
                                heardFrom(gui::EGET_TABLE_CHANGED, table.get()) + " change";
                     },
                     "1, 1 change"});

    int failed = 0;
    std::printf("| %-52s | %-24s | %-24s |    |\n", "case", "expected", "observed");
    std::printf("|%s|%s|%s|----|\n", std::string(54, '-').c_str(), std::string(26, '-').c_str(),
                std::string(26, '-').c_str());
    for (const Case& c : cases)
    {
        g_app->heard.clear();
        const std::string observed = c.play();
        const bool ok = observed == c.expected;
        failed += !ok;
        std::printf("| %-52s | %-24s | %-24s | %s |\n", c.name, c.expected.c_str(), observed.c_str(), ok ? "ok" : "NO");
        Frame();
        Show();
    }
    return failed;
}

}  // namespace

int main(int argc, char** argv)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    std::filesystem::path files =
        (error ? std::filesystem::path(argv[0]) : program).parent_path().parent_path() / "ombrel_gui_demo";
    std::string skin = "windowsMetallic";
    std::filesystem::path pictures;
    bool script = false;
    int frames = -1;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--files" && hasValue)
            files = argv[++i];
        else if (argument == "--skin" && hasValue)
            skin = argv[++i];
        else if (argument == "--pictures" && hasValue)
            pictures = argv[++i];
        else if (argument == "--frames" && hasValue)
            frames = std::atoi(argv[++i]);
        else if (argument == "--script")
            script = true;
        else
        {
            std::fprintf(stderr, "usage: %s [--files DIR] [--skin NAME] [--script] [--pictures DIR] [--frames N]\n",
                         argv[0]);
            return 2;
        }
    }

    // The engine's file system has a working directory of its own.
    files = std::filesystem::absolute(files);
    dravo::GetGlobals()->SetArguments(argc, argv);
    dravo::AppDelegate delegate([] {
        g_app = new GuiDemoApp;
        dravo::CreationSettings settings;
        settings.rendererApi = dravo::RendererApi::AnyOpenGLES;
        settings.depthBits = 24;
        settings.initialOrientation = dravo::Orientation::LandscapeLeft;
        settings.supportedOrientations = dravo::Orientation::Landscape;
        g_app->SetCreationSettings(settings);
        return g_app;
    });
    // A landscape window of the demo's size.
    host::Device().screenWidthPoints = kHeight;
    host::Device().screenHeightPoints = kWidth;
    host::Device().screenScale = 1.0f;
    host::RunLoop::Main().Launch(delegate);
    if (!g_app)
        return 1;
    const auto device = createDevice(*g_app);
    if (!device || !device->getGUIEnvironment())
    {
        std::fprintf(stderr, "ombrel_gui_demo: no video driver\n");
        return 1;
    }
    Events().AddEventReceiver(g_app, 100, {GUIEvent::getEventType()});
    device->getFileSystem()->addUnzipArchive(files.string());
    // The file dialog lists the demo's own folder.
    device->getFileSystem()->setWorkingDirectory(files.string());

    Demo demo(*device, files);
    int status = 0;
    if (!pictures.empty())
    {
        std::filesystem::create_directories(pictures);
        for (const char* each : kSkins)
        {
            if (!demo.Load(each))
                return 1;
            demo.Frame();
            const std::filesystem::path picture = pictures / (std::string(each) + ".png");
            if (!demo.SavePicture(picture))
            {
                std::fprintf(stderr, "ombrel_gui_demo: %s cannot be written\n", picture.c_str());
                status = 1;
            }
            demo.Show();
        }
    }
    if (script)
    {
        if (!demo.Load(skin))
            return 1;
        demo.Frame();
        demo.Show();
        const int failed = demo.Script();
        if (!pictures.empty())
        {
            demo.Frame();
            demo.SavePicture(pictures / "after-script.png");
            demo.Show();
        }
        status = failed ? 1 : status;
    }
    if (!script && pictures.empty())
    {
        if (!demo.Load(skin))
            return 1;
        for (int frame = 0; frames < 0 || frame < frames; ++frame)
        {
            if (!host::RunLoop::Main().Step())
                break;
            demo.Frame();
            demo.Show();
        }
    }
    Events().RemoveEventReceiver(g_app);
    device->getGUIEnvironment()->clear();
    return status;
}
