import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Look;
import kit.Panel;
import kit.Stars;
import kit.TutorialStep;

/** The career: a tab for each championship, and its series (brackets) as cards, with their stars, their cars and
	what opens them. A series still locked by stars can be opened with cash through the currency bar's pop-up. **/
class CareerScreen extends Sprite {
	static inline var CARD_WIDTH = 300;
	static inline var CARD_HEIGHT = 360;
	static inline var TAB_WIDTH = 280;
	static inline var TAB_HEIGHT = 60;

	/** The championship shown, by order; kept while the movie lives. **/
	static var shownOrder = -1;

	final menu:MainMenu;

	public function new(menu:MainMenu) {
		super();
		this.menu = menu;
		name = "menu_campaignChampionship";
		final data:Dynamic = Natives.call.CBGetCampaignChampionshipData();
		final championships:Array<Dynamic> = data == null ? [] : data.arrChampionships;
		if (shownOrder < 1 || shownOrder > championships.length)
			shownOrder = Ui.number(Natives.call.CBGetCurrentChampionshipByOrder());
		if (shownOrder < 1 || shownOrder > championships.length)
			shownOrder = 1;

		Ui.title(this, "CAREER", Ui.TOP);
		// The player signs in to Facebook here, where the friends and the crew come from, and out again.
		if (Ui.offers("CBLoginFacebook"))
			Ui.put(this, new FacebookButton(), Look.STAGE_WIDTH - FacebookButton.WIDTH - 40, Ui.TOP + 8);
		if (Natives.call.CBIsNewEventUnlocked() == true)
			Ui.put(this, Ui.label("NEW RACES OPEN!", Look.STAGE_WIDTH - 80, Look.TEXT, Look.GOOD, "center", true), 40,
				Ui.TOP + 62, "newRaces");

		final tabsWidth = championships.length * TAB_WIDTH + (championships.length - 1) * Look.GAP;
		for (i in 0...championships.length) {
			final championship:Dynamic = championships[i];
			final order = i + 1;
			final tab = new Button("championship" + i, Ui.text(championship.championshipName), () -> {
				shownOrder = order;
				Natives.call.CBSetCurrentChampionshipByOrder(order);
				menu.refresh();
			}, TAB_WIDTH, TAB_HEIGHT, order == shownOrder ? Look.ACCENT : Look.INK_MUTED);
			Ui.put(this, tab, (Look.STAGE_WIDTH - tabsWidth) / 2 + i * (TAB_WIDTH + Look.GAP), Ui.TOP + 96);
		}
		if (championships.length == 0)
			return;

		final shown:Dynamic = championships[shownOrder - 1];
		// This championship's stars; the main menu counts the whole career's.
		final stars = "STARS IN THIS CHAMPIONSHIP   " + Ui.number(shown.ownedStarsCount) + " / " + Ui.number(shown.maxStarCount);
		Ui.put(this, Ui.label(stars, Look.STAGE_WIDTH - 80, Look.TEXT, Look.INK, "center", true), 40, Ui.TOP + 170);

		final brackets:Array<Dynamic> = shown.arrBrackets;
		final count = brackets.length;
		final rowWidth = count * CARD_WIDTH + (count - 1) * Look.GAP;
		for (i in 0...count)
			Ui.put(this, card(Ui.number(shown.championshipID), Ui.number(brackets[i]), i),
				(Look.STAGE_WIDTH - rowWidth) / 2 + i * (CARD_WIDTH + Look.GAP), Ui.TOP + 214);

		Ui.backWhileBarLocked(this);
		// Along the bottom: what the tutorial asks, or else the next award of the championships.
		if (Ui.tutorialStep() == TutorialStep.CAREER_SCREEN) {
			Ui.hint(this, "Press RACES on a series open to your car", 264, 676, 560);
			return;
		}
		final award:Dynamic = Natives.call.CBGetCampaignChampionshipBottomMessageData();
		if (award != null) {
			final line = "At " + Ui.number(award.awardProgressPct) + "% of " + Ui.plain(Ui.text(award.chmpDisplayName))
				+ ": " + Ui.number(award.coinsAward) + " coins and " + Ui.number(award.cashAward) + " cash";
			Ui.put(this, Ui.label(line, Look.STAGE_WIDTH - 304, Look.TEXT, Look.INK_MUTED, "center", false, true), 264, 684,
				"award");
		}
	}

	/** The game has opened a series for cash. **/
	@:keep public function refreshUnlockedBracket():Void menu.refresh();

	function card(championshipId:Int, bracketId:Int, index:Int):Sprite {
		final bracket:Dynamic = Natives.call.CBGetBracketData(bracketId);
		final preview:Dynamic = Natives.call.CBGetBracketPreviewData(bracketId);
		final card = new Sprite();
		card.name = "bracket" + index;
		card.addChild(new Panel(CARD_WIDTH, CARD_HEIGHT));
		if (bracket == null || preview == null)
			return card;
		final width = CARD_WIDTH - 32;
		Ui.put(card, Ui.label(Ui.text(bracket.bracketName), width, Look.TEXT_LARGE, Look.INK, "left", true, true), 16, 16);
		final events = Ui.number(bracket.numEvents);
		Ui.put(card, new Stars(1, 1, 24), 16, 70);
		Ui.put(card, Ui.label(Ui.number(bracket.numStars) + " / " + events * 3, 120, Look.TEXT, Look.ACCENT, "left", true), 48,
			68);
		Ui.put(card, Ui.label(events + (events == 1 ? " RACE" : " RACES"), 120, Look.TEXT_SMALL, Look.INK_MUTED, "right"),
			CARD_WIDTH - 136, 72);

		Ui.put(card, Ui.label(preview.isOpenBracket ? "ANY CAR OF ITS TIER" : "CARS", width, Look.TEXT_SMALL, Look.INK_MUTED), 16,
			112);
		final cars:Array<Dynamic> = preview.arrCars;
		for (i in 0...Std.int(Math.min(cars.length, 3))) {
			final car:Dynamic = cars[i];
			final summary:Dynamic = Natives.call.CBGetSidebarData(Ui.number(car.carID));
			final model = summary == null ? "" : Ui.text(summary.carModel);
			final colour = car.bEquipped ? Look.ACCENT : car.bOwned ? Look.INK : Look.INK_MUTED;
			final mark = car.bEquipped ? "  (DRIVING)" : car.bOwned ? "  (OWNED)" : "";
			Ui.put(card, Ui.label(model + mark, width, Look.TEXT_SMALL, colour, "left", false, true), 16, 138 + i * 26);
		}

		final locked:Bool = bracket.isLocked;
		if (locked) {
			Ui.put(card, Ui.label(Ui.text(bracket.unlockMessage), width, Look.TEXT_SMALL, Look.INK), 16, 226, "unlockMessage");
			final open = new Button("btnUnlock" + index, "OPEN WITH CASH", () -> Natives.call.CBTryToUnlockBracketWithCash(bracketId),
				width, 56, Look.GOOD);
			Ui.put(card, open, 16, CARD_HEIGHT - 72);
		} else {
			final races = new Button("btnRaces" + index, "RACES", () -> {
				Ui.passTutorial(TutorialStep.CAREER_SCREEN);
				Natives.call.CBSetLastSelectedChampionship(championshipId);
				Natives.call.CBSetLastPlayedBracket(championshipId, bracketId);
				Natives.call.CBSetCurrentChampionshipOrderById(championshipId);
				Natives.call.CBSelectBracketID(bracketId);
				MainMenu.go(Ui.EVENTS);
			}, width, 56);
			Ui.put(card, races, 16, CARD_HEIGHT - 72);
		}
		return card;
	}
}
