import boot.Natives;

/** Goes back. **/
class GarageTestMenu extends TestMenu {
	override function press():Void Natives.call.CBHideMenu();
}
