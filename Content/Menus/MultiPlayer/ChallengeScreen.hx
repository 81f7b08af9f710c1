import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Look;
import kit.Panel;

/** A challenge being drawn, over the showroom: the search for opponents while it runs, then the track, the rivals
	and what a win or a loss brings, with a new draw for a price and the start. No event says how a draw went, so the
	screen asks the game until the search is over. **/
class ChallengeScreen extends Screen {
	static inline var PANEL_WIDTH = 460;
	static inline var SIDE_WIDTH = 280;
	static inline var OPPONENT_HEIGHT = 58;
	/** Frames between two looks at the search, at 30 a second. **/
	static inline var POLL_FRAMES = 10;

	// What the purchase callbacks answer.
	static inline var BOUGHT = 0;
	static inline var WAITING = 1;
	static inline var NOTHING_TO_DRAW = 4;

	/** The entry of a challenge waits as a purchase until the screen says how its draw went: confirmed once the rivals
		are there, failed (and refunded) when the player gives the draw up. A failed search is drawn again for free. **/
	static inline var ENTRY_PURCHASE = 2;
	static inline var ENTRY_CONFIRMED = 2;
	static inline var ENTRY_FAILED = 3;

	static final DIFFICULTIES = ["", "EASY", "EVEN", "HARD"];

	var phase = Phase.Searching;
	var frames = 0;
	var pro = false;
	var notice = "";

	public function new() super("menu_mp_challenge");

	override public function open(menuId:Int):Void {
		phase = Phase.Searching;
		frames = 0;
		notice = "";
		super.open(menuId);
	}

	override public function close():Void {
		// Leaving before the rivals are there gives the draw up, and the entry back.
		if (phase == Phase.Searching)
			Natives.call.CBMenuFindChallengeCancelCreateGame();
		if (phase == Phase.Searching || phase == Phase.Failed || phase == Phase.Cancelled)
			settleEntry(ENTRY_FAILED);
		phase = Phase.Searching;
		super.close();
	}

	static function settleEntry(state:Int):Void Natives.call.CBORP_RequestSetState(ENTRY_PURCHASE, state);

	override public function tick():Void {
		if (phase != Phase.Searching || ++frames < POLL_FRAMES)
			return;
		frames = 0;
		final status:Dynamic = Natives.call.CBGetChallengeStatus();
		if (status == null || Ui.flag(status.is_loading))
			return;
		// A failure read once cancels the search, so it is shown as it stands and not asked again.
		phase = Ui.flag(status.is_failed) ? (Ui.flag(status.is_canceled) ? Phase.Cancelled : Phase.Failed) : Phase.Ready;
		if (phase == Phase.Ready)
			settleEntry(ENTRY_CONFIRMED);
		refresh();
	}

	override function build():Void {
		switch (phase) {
			case Phase.Searching:
				message("FINDING RIVALS", "Looking for players whose runs match your level and car...");
				Ui.put(this, new Button("btnCancelSearch", "CANCEL", () -> Natives.call.CBHideMenu(), 240), Ui.MARGIN, Ui.TOP + 300);
			case Phase.Failed | Phase.Cancelled:
				message("NO RACE", phase == Phase.Failed ? "The search for rivals failed. Try again: a new search costs nothing." :
					"The search was stopped.");
				Ui.put(this, new Button("btnRetry", "SEARCH AGAIN", () -> {
					Natives.call.CBMenuFindChallenge_Retry(pro);
					phase = Phase.Searching;
					refresh();
				}, 240, Look.BUTTON_HEIGHT, Look.GOOD), Ui.MARGIN, Ui.TOP + 300);
			case Phase.Ready | Phase.Starting:
				final data:Dynamic = Natives.call.CBGetChallengeData();
				if (data == null)
					message("NO RACE", "There is no challenge to race.");
				else
					challenge(data);
		}
		Ui.back(this);
	}

	function message(title:String, text:String):Void {
		Ui.title(this, title);
		final box = new Sprite();
		box.addChild(new Panel(PANEL_WIDTH, 150));
		Ui.paragraph(box, text, Ui.PAD, Ui.PAD, PANEL_WIDTH - 2 * Ui.PAD, Look.TEXT, Look.INK, "searchStatus");
		Ui.put(this, box, Ui.MARGIN, Ui.TOP + 120);
	}

	/** The track and the rivals on the left; the rewards, the new draw and the start on the right. **/
	function challenge(data:Dynamic):Void {
		pro = Ui.flag(data.isPro);
		Ui.title(this, pro ? "PRO CHALLENGE" : "CHALLENGE");
		final opponents:Array<Dynamic> = data.arrOpponents;
		final count = opponents == null ? 0 : opponents.length;
		final box = new Sprite();
		final inner = PANEL_WIDTH - 2 * Ui.PAD;
		box.addChild(new Panel(PANEL_WIDTH, 110 + count * (OPPONENT_HEIGHT + 6)));
		final track = Ui.trackName(Ui.number(data.trackId));
		Ui.line(box, track == "" ? "TRACK" : track.toUpperCase(), Ui.PAD, 14, inner, Look.TEXT_LARGE, Look.INK, true, "challengeTrack");
		Ui.line(box, Ui.number(data.laps) + " LAPS AGAINST " + count + (count == 1 ? " RIVAL'S RUN" : " RIVALS' RUNS"), Ui.PAD, 58,
			inner, Look.TEXT_SMALL, Look.INK_MUTED);
		for (i in 0...count)
			if (opponents[i] != null)
				opponent(box, opponents[i], i, 96 + i * (OPPONENT_HEIGHT + 6), inner);
		Ui.put(this, box, Ui.MARGIN, Ui.TOP + 70, "rivals");
		rewards(data);
	}

	/** A rival: its name (as its player wrote it), rating, car and how hard it is to beat. **/
	function opponent(box:Sprite, rival:Dynamic, index:Int, y:Float, width:Float):Void {
		final plate = new Sprite();
		final revenge = Ui.flag(rival.opponentToRevenge);
		plate.addChild(new Panel(width, OPPONENT_HEIGHT, revenge ? Look.ACCENT_PRESSED : Look.PANEL_RAISED, 0.9));
		final name = Ui.text(rival.name);
		Ui.line(plate, (name == "" ? "A RIVAL" : name) + (revenge ? "  (REVENGE)" : ""), 12, 4, width - 150, Look.TEXT, Look.INK, true,
			"rivalName" + index);
		Ui.line(plate, "RATING " + Ui.number(rival.rating) + "   " + Ui.carName(Ui.number(rival.carId)), 12, 32, width - 150,
			Look.TEXT_SMALL, Look.INK_MUTED);
		final difficulty = Ui.number(rival.difficulty);
		Ui.line(plate, difficulty >= 1 && difficulty <= 3 ? DIFFICULTIES[difficulty] : "", width - 130, 16, 118, Look.TEXT_SMALL,
			difficulty == 3 ? Look.BAD : difficulty == 1 ? Look.GOOD : Look.ACCENT, true, null, "right");
		Ui.put(box, plate, Ui.PAD, y, "rival" + index);
	}

	function rewards(data:Dynamic):Void {
		final side = new Sprite();
		final inner = SIDE_WIDTH - 2 * Ui.PAD;
		side.addChild(new Panel(SIDE_WIDTH, notice == "" ? 420 : 500));
		Ui.line(side, "WIN", Ui.PAD, 14, inner, Look.TEXT_SMALL, Look.INK_MUTED);
		Ui.line(side, Ui.signed(Ui.number(data.winPoints)) + " RATING   +" + Ui.grouped(Ui.number(data.winCoins)) + " COINS", Ui.PAD,
			38, inner, Look.TEXT, Look.GOOD, true, "winReward");
		Ui.line(side, "LOSE", Ui.PAD, 80, inner, Look.TEXT_SMALL, Look.INK_MUTED);
		Ui.line(side, Ui.signed(Ui.number(data.losePoints)) + " RATING   +" + Ui.grouped(Ui.number(data.loseCoins)) + " COINS", Ui.PAD,
			104, inner, Look.TEXT, Look.BAD, true, "loseReward");
		final start = new Button("btnStartChallenge", phase == Phase.Starting ? "STARTING..." : "RACE", () -> {
			phase = Phase.Starting;
			Natives.call.CBStartChallengeRace();
			refresh();
		}, inner, Look.BUTTON_HEIGHT, Look.GOOD);
		start.enabled = phase == Phase.Ready;
		Ui.put(side, start, Ui.PAD, 160);
		final reroll = new Button("btnReroll", "NEW RIVALS", reroll, inner);
		reroll.enabled = phase == Phase.Ready;
		Ui.put(side, reroll, Ui.PAD, 252);
		Ui.line(side, Ui.price(Ui.number(data.rerollPrice), Ui.number(data.rerollPriceType)), Ui.PAD, 330, inner, Look.TEXT_SMALL,
			Look.INK, true, "rerollPrice", "center");
		if (notice != "")
			Ui.paragraph(side, notice, Ui.PAD, 370, inner, Look.TEXT_SMALL, Look.BAD, "notice");
		Ui.put(this, side, Look.STAGE_WIDTH - SIDE_WIDTH - Ui.MARGIN, Ui.TOP + 70, "rewards");
	}

	function reroll():Void {
		final result = Ui.number(Natives.call.CBChallengeReroll());
		notice = switch (result) {
			case WAITING: "Your last entry is still being settled with the service. Try again in a moment.";
			case NOTHING_TO_DRAW: "New rivals can be drawn once these are found.";
			default: "";
		};
		if (result == BOUGHT)
			phase = Phase.Searching;
		refresh();
	}
}

enum Phase {
	Searching;
	Ready;
	Starting;
	Failed;
	Cancelled;
}
