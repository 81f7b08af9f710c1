import boot.Natives;
import flash.events.Event;
import kit.MenuRoot;
import kit.TutorialStep;

/** The garage and the car dealer over the showroom: the current car, its paint, upgrades and mechanics, the player's
	cars, and the cars on sale. Each screen is a clip of the root under the name by which the game calls it. **/
class Garage extends MenuRoot {
	// The script ids of the screens.
	public static inline var CAR_SELECT = 201;
	public static inline var PAINT = 202;
	public static inline var UPGRADES = 203;
	public static inline var CAR_LIST = 204;
	public static inline var DEALER = 206;
	public static inline var MECHANICS = 207;

	public static inline var FRAMES_PER_SECOND = 30;
	/** The menu tutorial's steps of the garage screens; passing the mechanics' last passes the garage's first ones. **/
	static final GARAGE_TUTORIAL_STEPS = [
		TutorialStep.MECHANICS_DONE,
		TutorialStep.FIRST_UPGRADE_DONE,
		TutorialStep.MECHANICS_NEXT
	];

	final carSelect = new CarSelectScreen();
	final paint = new PaintScreen();
	final upgrades = new UpgradeScreen();
	final carList = new CarListScreen();
	final dealer = new DealerScreen();
	final mechanics = new MechanicsScreen();
	var current:Screen = null;

	public function new() {
		super();
		for (screen in [carSelect, paint, upgrades, carList, dealer, mechanics])
			addChild(screen);
		visible = false;
		addEventListener(Event.ENTER_FRAME, _ -> if (current != null) current.tick());
	}

	override function showScreen(menuId:Int):Void {
		// The garage shows its screens without the tutorial's steps, which would keep the bar's back button locked:
		// they count as done once the player is here.
		for (step in GARAGE_TUTORIAL_STEPS)
			Natives.call.CBSetMenuTutorialPassed(step);
		if (current != null)
			current.close();
		current = screenOf(menuId);
		current.open();
	}

	override function hideScreen(menuId:Int):Void {
		if (current != null)
			current.close();
		current = null;
	}

	function screenOf(menuId:Int):Screen {
		return switch (menuId) {
			case PAINT: paint;
			case UPGRADES: upgrades;
			case CAR_LIST: carList;
			case DEALER: dealer;
			case MECHANICS: mechanics;
			default: carSelect;
		}
	}
}
