import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Look;
import kit.Panel;
import kit.ProgressBar;

/** The running event over its prize car: the stars earned against those that its three prizes need, a button for
	each prize that waits, and the way to its races. **/
class TimeLimitedScreen extends Sprite {
	static inline var WIDTH = 420;
	static inline var MARGIN = 16;
	static inline var ROW = 92;

	final menu:MainMenu;

	public function new(menu:MainMenu) {
		super();
		this.menu = menu;
		name = "menu_tle";
		final id = TimeLimited.runningId();
		final box = new Sprite();
		Ui.put(this, box, MARGIN, Ui.TOP + 6);
		if (id == -1) {
			box.addChild(new Panel(WIDTH, 160));
			Ui.put(box, Ui.label("No event runs now. Come back when the next one starts.", WIDTH - 40, Look.TEXT, Look.INK), 20, 30,
				"noEvent");
			return;
		}
		final data:Dynamic = Natives.call.CBGetTimeLimitedEventData(id);
		final visuals:Dynamic = Natives.call.CBGetTLEVisualsData(id);
		if (data == null || visuals == null)
			return;
		// The prize car stands in the showroom beside the panel.
		if (Ui.offers("CBGSetMenuSceneCarSynch"))
			Natives.call.CBGSetMenuSceneCarSynch(Ui.number(data.prizeCar));
		final width = WIDTH - 40;
		box.addChild(new Panel(WIDTH, 620));
		Ui.put(box, Ui.label("TIME-LIMITED EVENT", width, Look.TEXT_SMALL, Look.ACCENT, "left", true), 20, 16);
		Ui.put(box, Ui.label(TimeLimited.winText(id), width, Look.TEXT_LARGE, Look.INK, "left", true, true), 20, 42, "eventWin");
		Ui.put(box, Ui.label(TimeLimited.timeLeft(), width, Look.TEXT_SMALL, Look.INK_MUTED), 20, 90, "eventTime");

		final stars = Ui.number(visuals.currentStars);
		final most = Ui.number(visuals.maxStars);
		Ui.put(box, Ui.label("STARS " + stars + " / " + most, width, Look.TEXT, Look.INK, "left", true), 20, 124, "eventStars");
		final bar = new ProgressBar(width);
		bar.value = most > 0 ? stars / most : 0;
		Ui.put(box, bar, 20, 160);

		// The car is the grand prize, which needs more stars than the other two.
		final prizes:Array<Array<Dynamic>> = [
			[TimeLimited.COIN_PRIZE, Ui.number(data.coinPrizeStars) + " stars", Ui.number(data.coinPrize) + " coins"],
			[TimeLimited.CASH_PRIZE, Ui.number(data.cashPrizeStars) + " stars", Ui.number(data.cashPrize) + " cash"],
			[TimeLimited.GRAND_PRIZE, "the most stars", Ui.text(visuals.strModel)],
		];
		for (i in 0...prizes.length)
			prizeRow(box, id, Ui.number(prizes[i][0]), prizes[i][1], prizes[i][2], Ui.number(data.prizeCarCoins), 186 + i * ROW);
		Ui.put(box, new Button("btnEventRaces", "RACES", () -> MainMenu.go(Ui.EVENT_RACES), width, 72, Look.GOOD), 20, 620 - 92);
	}

	function prizeRow(box:Sprite, id:Int, prize:Int, needs:String, what:String, carCoins:Int, y:Float):Void {
		final width = WIDTH - 40;
		final status = Ui.number(Natives.call.CBGetTLERewardStatus(id, prize));
		final row = new Sprite();
		row.addChild(new Panel(width, ROW - 8, Look.PANEL_RAISED, 1.0));
		Ui.put(row, Ui.label(what, width - 180, Look.TEXT, Look.INK, "left", true, true), 14, 10, "prize" + prize);
		Ui.put(row, Ui.label("Needs " + needs, width - 180, Look.TEXT_SMALL, Look.INK_MUTED), 14, 48);
		if (status == TimeLimited.REACHED) {
			if (prize == TimeLimited.GRAND_PRIZE) {
				Ui.put(row, new Button("btnTakeCar", "TAKE CAR", () -> take(id, prize, false), 150, 36, Look.GOOD), width - 160, 6);
				Ui.put(row, new Button("btnTakeCoins", carCoins + " COINS", () -> take(id, prize, true), 150, 36), width - 160, 46);
			} else
				Ui.put(row, new Button("btnTake" + prize, "TAKE", () -> take(id, prize, false), 150, 60, Look.GOOD), width - 160, 12);
		} else
			Ui.put(row, Ui.label(status >= TimeLimited.TAKEN ? "TAKEN" : "LOCKED", 150, Look.TEXT, status >= TimeLimited.TAKEN ? Look.GOOD : Look.INK_MUTED,
				"center", true), width - 160, 28, "prizeState" + prize);
		Ui.put(box, row, 20, y);
	}

	/** The game pays a prize once, as its status moves on; the profile is saved with it. **/
	function take(id:Int, prize:Int, coins:Bool):Void {
		if (coins) {
			Natives.call.CBSetTLERewardStatus(id, prize, TimeLimited.TAKEN, true);
			Natives.call.CBGSaveProfile();
		} else
			Natives.call.CBClaimTLEAward(id, prize);
		menu.refresh();
	}
}
