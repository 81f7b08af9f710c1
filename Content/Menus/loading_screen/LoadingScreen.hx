import boot.Natives;
import flash.display.Sprite;
import flash.events.Event;
import kit.Label;
import kit.Look;
import kit.MenuRoot;
import kit.Panel;
import kit.ProgressBar;

/** The loading screen. The game draws its picture where mc_marker stands, under everything; the movie shows the
	turning logo, how far the loading has come, a tip while a race loads and the friends' best laps on its track. **/
class LoadingScreen extends MenuRoot {
	static inline var LOGO_TURN = 6.0; // degrees a frame
	static final TIPS = [
		"Brake before the corner, not in it.",
		"Press R to rewind a mistake, up to three times a race.",
		"Upgrades take time: hire mechanics to work faster.",
		"Slipstream the car ahead, then pull out to pass.",
	];

	final marker = new Sprite();
	final logo = new Sprite();
	final bar = new ProgressBar(560);
	final percent = new Label("", 560, Look.TEXT_SMALL, Look.INK_MUTED, "center");
	final tip:Sprite = new Sprite();
	final friends = new Label("", 560, Look.TEXT_SMALL, Look.INK, "center");
	var tipIndex = 0;

	public function new() {
		super();
		marker.name = "mc_marker";
		marker.graphics.beginFill(0, 0);
		marker.graphics.drawRect(0, 0, Look.STAGE_WIDTH, Look.STAGE_HEIGHT);
		marker.graphics.endFill();
		addChild(marker);

		logo.name = "mc_rotating_logo";
		drawLogo(logo);
		logo.x = Look.STAGE_WIDTH / 2;
		logo.y = 540;
		logo.visible = false;
		addChild(logo);

		bar.name = "bar";
		bar.x = (Look.STAGE_WIDTH - 560) / 2;
		bar.y = 640;
		addChild(bar);
		percent.x = bar.x;
		percent.y = 660;
		addChild(percent);

		tip.name = "tip";
		final plate = new Panel(640, 70);
		tip.addChild(plate);
		tipIndex = Std.int(Math.random() * TIPS.length);
		final line = new Label(TIPS[tipIndex], 600, Look.TEXT, Look.INK, "center");
		line.x = 20;
		line.y = 18;
		tip.addChild(line);
		tip.x = (Look.STAGE_WIDTH - 640) / 2;
		tip.y = 60;
		addChild(tip);

		friends.name = "friends";
		friends.x = (Look.STAGE_WIDTH - 560) / 2;
		friends.y = 150;
		addChild(friends);

		addEventListener(Event.ENTER_FRAME, _ -> step());
	}

	/** The game: the loading of a race's track begins. **/
	public function CBSetFriendsInfo(trackId:Int):Void {
		final info:Dynamic = Natives.call.CBGetFriendsRaceTrackInfo();
		if (info == null)
			return;
		final laps:Array<Dynamic> = info.friendsArr;
		var lines = "";
		if (laps != null)
			for (i in 0...laps.length)
				lines += laps[i].friendName + "  " + laps[i].friendTime + "\n";
		friends.text = lines;
	}

	/** The game: a load that shows no tips. **/
	public function CBHideLoadingTip():Void tip.visible = false;

	function step():Void {
		if (logo.visible)
			logo.rotation = (logo.rotation + LOGO_TURN) % 360;
		final loaded:Float = Natives.call.CBGetLoadingPercent();
		bar.value = loaded / 100;
		percent.text = Std.string(Std.int(loaded)) + " %";
	}

	static function drawLogo(target:Sprite):Void {
		final pen = target.graphics;
		pen.beginFill(Look.ACCENT);
		pen.drawCircle(0, 0, 34);
		pen.endFill();
		pen.beginFill(Look.PANEL);
		pen.drawCircle(0, 0, 22);
		pen.endFill();
		for (spoke in 0...5) {
			final angle = spoke * Math.PI * 2 / 5;
			pen.beginFill(Look.ACCENT);
			pen.moveTo(Math.cos(angle) * 6, Math.sin(angle) * 6);
			pen.lineTo(Math.cos(angle - 0.25) * 24, Math.sin(angle - 0.25) * 24);
			pen.lineTo(Math.cos(angle + 0.25) * 24, Math.sin(angle + 0.25) * 24);
			pen.endFill();
		}
	}
}
