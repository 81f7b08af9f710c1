import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Look;
import kit.Panel;

/** The challenges that other players sent, newest first, over the showroom: each can be raced while it is open (a
	revenge against its sender's run) or removed; on the right, a new challenge against players of the player's own
	level, normal or pro. **/
class ChallengesScreen extends Screen {
	static inline var LIST_WIDTH = 400;
	static inline var ROWS_SHOWN = 5;
	static inline var ROW_GAP = 8;
	static inline var SIDE_WIDTH = 260;
	static inline var ACTION_WIDTH = 104;
	static inline var ACTION_HEIGHT = 34;
	static inline var PAGE_HEIGHT = 48;

	// What the purchase callbacks answer.
	static inline var BOUGHT = 0;
	static inline var WAITING = 1;

	/** The first row on screen, kept while the screen is rebuilt. **/
	var first = 0;
	var notice = "";

	public function new() super("menu_mp_challenges");

	override public function open(menuId:Int):Void {
		first = 0;
		notice = "";
		super.open(menuId);
	}

	override function build():Void {
		Ui.title(this, "CHALLENGES");
		final data:Dynamic = Natives.call.CBGetAllChallenges();
		final challenges:Array<Dynamic> = data == null ? [] : data.arr;
		list(challenges == null ? [] : challenges);
		if (data != null)
			offers(data);
		Ui.back(this);
	}

	function list(challenges:Array<Dynamic>):Void {
		final rowHeight = Ui.ROW_HEIGHT + 16;
		final height = ROWS_SHOWN * (rowHeight + ROW_GAP) + 2 * Ui.PAD;
		final box = new Sprite();
		box.addChild(new Panel(LIST_WIDTH, height));
		if (challenges.length == 0)
			Ui.paragraph(box, "No challenges yet. Race a new challenge: your run goes to other players, and their answers come back here.",
				Ui.PAD, Ui.PAD, LIST_WIDTH - 2 * Ui.PAD, Look.TEXT, Look.INK_MUTED, "noChallenges");
		if (first >= challenges.length)
			first = 0;
		final last = Std.int(Math.min(challenges.length, first + ROWS_SHOWN));
		for (i in first...last)
			row(box, challenges[i], i, Ui.PAD + (i - first) * (rowHeight + ROW_GAP), rowHeight);
		Ui.put(this, box, Ui.MARGIN, Ui.TOP + 70, "challengeList");
		if (challenges.length > ROWS_SHOWN) {
			final pages = new Sprite();
			final earlier = new Button("btnEarlier", "UP", () -> {
				first = Std.int(Math.max(0, first - ROWS_SHOWN));
				refresh();
			}, 100, PAGE_HEIGHT);
			earlier.enabled = first > 0;
			final later = new Button("btnLater", "DOWN", () -> {
				first += ROWS_SHOWN;
				refresh();
			}, 100, PAGE_HEIGHT);
			later.enabled = last < challenges.length;
			Ui.put(pages, earlier, 0, 0);
			Ui.put(pages, later, 110, 0);
			Ui.line(pages, (first + 1) + "-" + last + " OF " + challenges.length, 224, 10, 200, Look.TEXT_SMALL, Look.INK_MUTED);
			Ui.put(this, pages, Ui.MARGIN + Ui.BACK_WIDTH + Look.GAP, Ui.BOTTOM - PAGE_HEIGHT - 12);
		}
	}

	/** One challenge: its sender, rating and car, what it stands at, and what can be done with it. **/
	function row(box:Sprite, challenge:Dynamic, index:Int, y:Float, height:Float):Void {
		final type = Ui.number(challenge.type);
		final open = type == -1 || type == 2;
		final plate = new Sprite();
		plate.addChild(new Panel(LIST_WIDTH - 2 * Ui.PAD, height, Look.PANEL_RAISED, 0.9));
		final textWidth = LIST_WIDTH - 2 * Ui.PAD - ACTION_WIDTH - 32;
		final name = Ui.text(challenge.enemyName);
		Ui.line(plate, name == "" ? "A RIVAL" : name, 12, 6, textWidth, Look.TEXT, Look.INK, true, "challengeName" + index);
		Ui.line(plate, "RATING " + Ui.number(challenge.rating) + "   " + Ui.carName(Ui.number(challenge.enemyCarId)), 12, 36,
			textWidth, Look.TEXT_SMALL, Look.INK_MUTED);
		Ui.line(plate, status(type), 12, 60, textWidth, 14, open ? Look.GOOD : Look.INK_MUTED, true, "challengeStatus" + index);
		final id = Ui.text(challenge.id);
		final race = new Button("btnRevenge" + index, "RACE", () -> {
			Natives.call.CBRevengeChallenge(id);
			Ui.go(MultiPlayer.CHALLENGE);
		}, ACTION_WIDTH, ACTION_HEIGHT, Look.GOOD);
		race.enabled = open;
		final actionX = LIST_WIDTH - 2 * Ui.PAD - ACTION_WIDTH - 8;
		Ui.put(plate, race, actionX, 2);
		Ui.put(plate, new Button("btnRemove" + index, "REMOVE", () -> {
			Natives.call.CBCancelChallenge(id);
			refresh();
		}, ACTION_WIDTH, ACTION_HEIGHT, Look.INK_MUTED), actionX, height - ACTION_HEIGHT - 2);
		Ui.put(box, plate, Ui.PAD, y, "challenge" + index);
	}

	/** What a challenge's type says: -1 new, 2 an answer to the player's own, 1 answered by a revenge, 0 over. **/
	static function status(type:Int):String {
		return switch (type) {
			case -1: "NEW";
			case 2: "ANSWERED YOURS";
			case 1: "TOOK REVENGE";
			default: "OVER";
		}
	}

	/** A new challenge, normal or pro, at the prices of the player's level and car. **/
	function offers(data:Dynamic):Void {
		final type = Ui.number(data.newChallengePriceType);
		final side = new Sprite();
		final inner = SIDE_WIDTH - 2 * Ui.PAD;
		final height = notice == "" ? 370.0 : 460.0;
		side.addChild(new Panel(SIDE_WIDTH, height));
		Ui.line(side, "NEW CHALLENGE", Ui.PAD, 14, inner, Look.TEXT, Look.ACCENT, true);
		Ui.paragraph(side, "Race rivals' recorded runs on a track of the draw. Your run then challenges them.", Ui.PAD, 50, inner,
			Look.TEXT_SMALL, Look.INK_MUTED);
		Ui.put(side, new Button("btnNewChallenge", "RACE", () -> buy(false), inner, Look.BUTTON_HEIGHT, Look.GOOD), Ui.PAD, 160);
		Ui.line(side, Ui.price(Ui.number(data.newChallengePrice), type), Ui.PAD, 236, inner, Look.TEXT_SMALL, Look.INK, true,
			"newChallengePrice", "center");
		Ui.put(side, new Button("btnNewProChallenge", "PRO", () -> buy(true), inner, Look.BUTTON_HEIGHT), Ui.PAD, 268);
		Ui.line(side, Ui.price(Ui.number(data.newChallengeFinalPricePro), type), Ui.PAD, 344, inner, Look.TEXT_SMALL, Look.INK,
			true, "newProChallengePrice", "center");
		if (notice != "")
			Ui.paragraph(side, notice, Ui.PAD, 380, inner, Look.TEXT_SMALL, Look.BAD, "notice");
		Ui.put(this, side, Look.STAGE_WIDTH - SIDE_WIDTH - Ui.MARGIN, Ui.TOP + 70, "newChallenge");
	}

	function buy(pro:Bool):Void {
		final result = Ui.number(Natives.call.CBCreateNewChallenge(pro, false));
		if (result == BOUGHT) {
			Ui.go(MultiPlayer.CHALLENGE);
			return;
		}
		// The game shows its own pop-up for a shortfall.
		notice = result == WAITING ? "Your last entry is still being settled with the service. Try again in a moment." : "";
		refresh();
	}
}
