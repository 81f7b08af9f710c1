import boot.Natives;
import flash.display.Sprite;
import kit.Look;
import kit.Panel;
import kit.ProgressBar;

/** A player's profile: a friend's (604), which the game reads from the online service when the friend is chosen,
	or the player's own (605), over the player's car. No event says when a friend's profile has arrived, so the
	screen asks the game until it has, or for a second and a half, and then shows what there is. **/
class ProfileExplorerScreen extends Screen {
	/** Narrow enough to keep clear of the name plate over the player's car. **/
	static inline var PANEL_WIDTH = 320;
	/** Frames between two looks at a friend's profile, and how many looks before the screen shows what it has. **/
	static inline var POLL_FRAMES = 10;
	static inline var POLLS = 5;

	static final UPGRADES = ["ENGINE", "BRAKES", "SUSPENSION", "GEARBOX"];

	var waiting = false;
	var frames = 0;
	var polls = 0;

	public function new() super("menu_mp_profile_explorer");

	override public function open(menuId:Int):Void {
		waiting = menuId == MultiPlayer.FRIEND_PROFILE;
		frames = 0;
		polls = 0;
		super.open(menuId);
	}

	override public function tick():Void {
		if (!waiting || ++frames < POLL_FRAMES)
			return;
		frames = 0;
		polls++;
		if (loaded(viewed()) || polls >= POLLS) {
			waiting = false;
			refresh();
		}
	}

	static function viewed():Dynamic return Natives.call.CBMenuProfileExplorerGetProfileToDisplayData();

	/** A profile read from the service names its player's car; the empty one that stands in while it is read has none. **/
	static function loaded(profile:Dynamic):Bool return profile != null && Ui.number(profile.carID) > 0;

	override function build():Void {
		final mine = menuId == MultiPlayer.MY_PROFILE;
		final profile:Dynamic = mine ? Natives.call.CBMenuProfileExplorerGetLocalProfileToDisplayData() : viewed();
		if (waiting && !loaded(profile)) {
			Ui.title(this, "PROFILE");
			final box = new Sprite();
			box.addChild(new Panel(PANEL_WIDTH, 110));
			Ui.paragraph(box, "Reading the profile...", Ui.PAD, Ui.PAD, PANEL_WIDTH - 2 * Ui.PAD, Look.TEXT, Look.INK, "profileStatus");
			Ui.put(this, box, Ui.PAD, Ui.TOP + 70);
		} else
			summary(profile, mine);
		Ui.back(this);
	}

	/** The name as the player wrote it, the level and its progress, the rating, the medals against other players and
		the car with its upgrades. **/
	function summary(profile:Dynamic, mine:Bool):Void {
		Ui.title(this, mine ? "YOUR PROFILE" : "PROFILE");
		final box = new Sprite();
		final inner = PANEL_WIDTH - 2 * Ui.PAD;
		box.addChild(new Panel(PANEL_WIDTH, 520));
		final name = Ui.text(profile.playerName);
		Ui.line(box, name == "" ? (mine ? "YOU" : "A RIVAL") : name, Ui.PAD, 14, inner, Look.TEXT_LARGE, Look.INK, true, "profileName");
		final progress = Ui.number(profile.playerXpPercentage);
		Ui.line(box, "LEVEL " + Ui.number(profile.playerLevel), Ui.PAD, 66, inner / 2, Look.TEXT, Look.ACCENT, true, "profileLevel");
		Ui.line(box, progress + "%", Ui.PAD + inner / 2, 70, inner / 2, Look.TEXT_SMALL, Look.INK_MUTED, false, null, "right");
		final bar = new ProgressBar(inner);
		bar.value = progress / 100;
		Ui.put(box, bar, Ui.PAD, 104);
		Ui.line(box, "RATING", Ui.PAD, 136, inner, Look.TEXT_SMALL, Look.INK_MUTED);
		Ui.line(box, Std.string(Ui.number(profile.playerRating)), Ui.PAD, 160, inner, Look.TEXT_LARGE, Look.INK, true, "profileRating");
		Ui.line(box, "MEDALS AGAINST OTHER PLAYERS", Ui.PAD, 214, inner, Look.TEXT_SMALL, Look.INK_MUTED);
		Ui.line(box, Ui.medals(Ui.number(profile.pvpGoldMedals), Ui.number(profile.pvpSilverMedals), Ui.number(profile.pvpBronzeMedals)),
			Ui.PAD, 238, inner, Look.TEXT, Look.INK, false, "profileMedals");
		Ui.line(box, "CAR", Ui.PAD, 286, inner, Look.TEXT_SMALL, Look.INK_MUTED);
		final car = Ui.carName(Ui.number(profile.carID));
		Ui.line(box, (car == "" ? "NO CAR" : car) + (Ui.flag(profile.usingRacemod) ? "  RACE MOD" : ""), Ui.PAD, 310, inner, Look.TEXT,
			Look.INK, true, "profileCar");
		final stages:Array<Dynamic> = profile.currentUpgrades;
		for (i in 0...UPGRADES.length) {
			final stage = stages == null ? 0 : Ui.number(stages[i]);
			Ui.line(box, UPGRADES[i], Ui.PAD, 356 + i * 38, inner * 0.6, Look.TEXT_SMALL, Look.INK_MUTED);
			Ui.line(box, "STAGE " + stage, Ui.PAD + inner * 0.6, 356 + i * 38, inner * 0.4, Look.TEXT_SMALL, Look.INK, true, null, "right");
		}
		Ui.put(this, box, Ui.PAD, Ui.TOP + 70, "profile");
	}
}
