import flash.display.Sprite;
import flash.events.Event;
import kit.Look;

/** The home screen's way into the running event: shown while one runs, and looked for again now and then, since the
	service's time and schedule may arrive after the home screen is built. **/
class TimeLimitedBanner extends Sprite {
	static inline var WIDTH = 320;
	static inline var HEIGHT = 96;
	static inline var CHECK_FRAMES = 30;

	var shownId = -2;
	var frames = 0;

	public function new() {
		super();
		addEventListener(Event.ENTER_FRAME, _ -> {
			if (++frames % CHECK_FRAMES == 0)
				refresh();
		});
		refresh();
	}

	function refresh():Void {
		final id = TimeLimited.runningId();
		if (id == shownId)
			return;
		shownId = id;
		while (numChildren > 0)
			removeChildAt(0);
		if (id == -1)
			return;
		final plate = Ui.pressable("btnTimeLimitedEvent", WIDTH, HEIGHT, Look.PANEL_RAISED, () -> MainMenu.go(Ui.EVENT));
		Ui.put(plate, Ui.label("TIME-LIMITED EVENT", WIDTH - 32, Look.TEXT_SMALL, Look.ACCENT, "left", true), 16, 10);
		Ui.put(plate, Ui.label(TimeLimited.winText(id), WIDTH - 32, Look.TEXT, Look.INK, "left", true, true), 16, 34,
			"eventWin");
		Ui.put(plate, Ui.label(TimeLimited.timeLeft(), WIDTH - 32, Look.TEXT_SMALL, Look.INK_MUTED), 16, 66, "eventTime");
		addChild(plate);
	}
}
